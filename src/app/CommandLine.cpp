/*
 * Declares the shared command-line options and turns the result of parsing into either "carry on"
 * or an exit status. AddSharedOptions binds each option to a field of Options, directly or through
 * a callback that checks the text first. ReadCommandLine then parses, which fills those fields; a
 * refusal thrown by a callback or validator ends up in its catch block. The bindings hold
 * references, so the Options object must outlive the parsing.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace App {
namespace {

// Stands for every kind of bad usage, in place of the library's separate codes.
constexpr int kUsageStatus = 2;

}  // namespace

void AddSharedOptions(CLI::App& commandLine, Options& options) {
    // Parse gives an empty result for text it cannot read, and screenSize is assigned only after
    // that check, so a refused size leaves it as it was.
    const auto readSize = [&options](const std::string& text) {
        const auto size = Platform::PixelSize::Parse(text);
        if (!size) {
            throw CLI::ValidationError("--size", "'" + text + "' is not a size such as 540x960");
        }
        options.screenSize = *size;
    };
    const auto readFolder = [&options](const std::string& text) {
        if (text.empty()) {
            throw CLI::ValidationError("--data-dir", "the folder's name is empty");
        }
        options.dataFolder = text;
    };
    // Only digits, so that a sign or a number too long is refused rather than wrapped or cut to fit.
    const auto readSeed = [&options](const std::string& text) {
        const char* const end = text.data() + text.size();
        // The number is written straight into options.seed, even when the text is then refused:
        // "12x" stores 12, stops at the x and fails because stop is not end. 18446744073709551616
        // is one too large and comes back as an error.
        const auto [stop, error] = std::from_chars(text.data(), end, options.seed);
        if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() || stop != end) {
            throw CLI::ValidationError("--seed", "'" + text + "' is not a whole number from 0 to 18446744073709551615");
        }
    };
    commandLine.add_option_function<std::string>("--data-dir", readFolder, "Keep saves and the log here")
        ->type_name("FOLDER");
    commandLine.add_option_function<std::string>("--seed", readSeed, "Seed the random source, to repeat a run")
        ->type_name("N");
    commandLine.add_option_function<std::string>("--size", readSize, "The size of the screen")->type_name("WxH");
    // The validator's own description is blanked so that the help shows just FOLDER as the type.
    commandLine.add_option("--assets", options.assetFolder, "Read the content from here")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->type_name("FOLDER");
    commandLine.add_flag("--development", options.isDevelopmentRun, "Make this a development run");
    commandLine
        .add_option("--build-configuration", options.buildConfiguration,
                    "Play as this build configuration, such as QA, which shows the QA buttons")
        ->type_name("NAME");
    commandLine
        .add_option("--record", options.record,
                    "Record the taps on buttons as this test sequence, on a copy of the saves, until the game quits")
        ->type_name("NAME");
    commandLine.add_option("--server", options.server, "The game's server, such as http://127.0.0.1:47300")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](const std::string& url) {
                return url.starts_with("http://") || url.starts_with("https://")
                           ? ""
                           : "'" + url + "' is no http(s) address";
            },
            "", "URL"));
    commandLine
        .add_option("--game-services-account", options.gameServicesAccount,
                    "Sign in to the game services with the account kept in this file")
        ->type_name("FILE");
    commandLine
        .add_option("--certificate-authority", options.certificateAuthority,
                    "Trust the certificate authorities in this PEM file beside the system's, as a server whose "
                    "certificate a private authority signed needs")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    // The delimiter splits one argument into several hosts: "a,b" adds a and b.
    commandLine
        .add_option("--clear-hosts", options.clearHosts,
                    "Count only these hosts as this machine, to which plain http may go (every loopback address "
                    "unless given)")
        ->type_name("HOST")
        ->delimiter(',');
    // CLI11 runs callbacks in the order the options were added, so this one, added after --server,
    // clears the address wherever the two stand on the command line.
    commandLine.add_flag_callback(
        "--offline", [&options] { options.server.clear(); }, "Play without the server");
}

std::optional<int> ReadCommandLine(CLI::App& commandLine, int argc, char** argv) {
    commandLine.failure_message(CLI::FailureMessage::help);
    try {
        commandLine.parse(argc, argv);
    } catch (const CLI::ParseError& outcome) {
        // Asking for help also arrives as a ParseError, with code 0. The call to exit prints the
        // text and returns the code; anything but 0, such as 105 for a failed validation, becomes
        // 2.
        return commandLine.exit(outcome) == 0 ? EXIT_SUCCESS : kUsageStatus;
    }
    return std::nullopt;
}

}  // namespace App
