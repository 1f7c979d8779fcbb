#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace Platform {

/// The machine's default sound device; null, with a line in the log, when there is none.
std::shared_ptr<Engine::AudioOutput> OpenAudioDevice();

}  // namespace Platform
