#pragma once

#include <string>
#include <vector>

namespace Platform {

/// Starts the program named first with the arguments after it, without a shell, and waits for it on the worker. A
/// program that cannot start is skipped.
void RunProgram(std::vector<std::string> arguments);

}  // namespace Platform
