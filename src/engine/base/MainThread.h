#pragma once

#include <functional>

/// The way back from any thread to the one that steps the `Runtime`.
namespace Engine::MainThread {

bool IsCurrent();

/// Runs `work` at the start of the next fixed step, in the order posted. What is left when the run ends is dropped.
void Post(std::function<void()> work);

// For the `Runtime`.
/// Makes the calling thread the main one, and drops what was posted.
void Reset();
void RunPosted();

}  // namespace Engine::MainThread
