#pragma once

#include <optional>

#include "app/Application.h"

namespace CLI {
class App;
}

namespace App {

/// Adds the options that the game and the scenario runner share, to be read into `options`.
void AddSharedOptions(CLI::App& commandLine, Options& options);

/// Gives an exit status when the program has nothing more to do: after help, or the usage for a bad option.
std::optional<int> ReadCommandLine(CLI::App& commandLine, int argc, char** argv);

}  // namespace App
