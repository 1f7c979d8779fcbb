/*
 * Reads the command line, opens the script or takes standard input, and plays it on a driver. Each
 * failure that arrives as a standard exception ends as one message on the error stream and a
 * failing exit status. The log printer is subscribed before the driver is made, so that it also
 * sees what the game logs while starting.
 */
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "drive/Command.h"
#include "drive/Script.h"

namespace {

constexpr const char* kLanguageNotes =
    "\nOne command a line; # begins a comment. PATH is the end of a node's path. TARGET is that, or a visible text in\n"
    "double quotes, where a leading * stands for any beginning. The data folder is a fresh temporary one unless it is\n"
    "given.";

}  // namespace

int main(int argc, char** argv) try {
    App::Options options;
    std::string scriptName;
    bool printsLog = false;
    CLI::App commandLine("Plays a script on the real game, without a display, on a simulated clock.", "ulvaro-drive");
    App::AddSharedOptions(commandLine, options);
    std::string pace;
    commandLine.add_flag("--log", printsLog, "Print the whole log, not only its errors");
    commandLine
        .add_option("--real-time", pace,
                    "Run the frames at the pace of the real clock, or FACTOR game seconds to each real one")
        ->expected(0, 1)
        ->option_text("[FACTOR]");
    commandLine.add_option("SCRIPT", scriptName, "The script's file, or - for standard input")->required();
    commandLine.footer("Commands:\n" + Drive::DescribeCommands() + kLanguageNotes);
    if (const std::optional<int> status = App::ReadCommandLine(commandLine, argc, argv)) {
        return *status;
    }

    std::ifstream file;
    if (scriptName != "-") {
        file.open(scriptName);
        // Opening alone may succeed on something that cannot be read, such as a folder, so this
        // forces a first read. An empty file only reaches its end, which is no failure, and runs
        // as an empty script.
        file.peek();
        if (file.fail()) {
            throw std::runtime_error("cannot read " + scriptName);
        }
    }
    const Engine::Log::Subscription printer([&](Engine::Log::Level level, std::string_view line) {
        // Exceptions are not printed here without --log, since the driver throws the one it
        // recorded and the handler below prints that.
        if (printsLog || level == Engine::Log::Level::Error || level == Engine::Log::Level::Assert) {
            std::cerr << NameOf(level) << ": " << line << '\n';
        }
    });
    // What a run has printed must be there even if it is killed.
    std::cout << std::unitbuf;
    Drive::Driver driver(options);
    if (commandLine.count("--real-time") > 0) {
        const double factor = pace.empty() ? 1.0 : std::stod(pace);
        // Written as a negation so that "nan", which std::stod accepts, is refused as well.
        if (!(factor > 0)) {
            throw std::invalid_argument("--real-time needs a factor above nothing, not " + pace);
        }
        driver.SetRealTime(factor);
    }
    Drive::RunScript(driver, file.is_open() ? file : std::cin, scriptName, std::cout);
    // Called by hand because the destructor does not check for exceptions: one logged while the
    // game shuts down must still fail the run.
    driver.Stop();
    return EXIT_SUCCESS;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return EXIT_FAILURE;
}
