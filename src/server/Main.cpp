/*
 * Builds the server's options from the command line and the settings file, then hands them either
 * to an operator's command or to the server itself. The command line is parsed first, the settings
 * file is read over the same options, and values given on the command line are then put back. The
 * exit code is that of whichever of the two ran; an exception on the way ends as one line on the
 * standard error and a failure code.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "engine/base/Version.h"
#include "server/Admin.h"
#include "server/Server.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) try {
    Server::ServerOptions options;
    Server::AdminCommand admin;
    CLI::App commandLine("The server of Ulvaro: accounts, saves and the other players.", "ulvaro-server");
    commandLine.set_version_flag("--version", "ulvaro-server " + std::string(Engine::Version()));
    CLI::Option* listen =
        commandLine.add_option("--listen", options.listen, "host:port to listen on; port 0 takes a free one")
            ->capture_default_str();
    commandLine.add_option("--log-file", options.log.file,
                           "write the log to this file, which rotates; else to the standard error");
    commandLine.add_option("--port-file", options.portFile, "write the port taken to this file once listening");
    commandLine.add_option("--data-dir", options.dataFolder, "the folder of the store")->required();
    commandLine.add_option("--database", options.database, "a postgresql:// address to keep the store in instead");
    commandLine.add_option("--redis", options.redis,
                           "host:port of the Redis shared by the servers on one PostgreSQL store");
    std::string prefixGiven;
    commandLine.add_option("--redis-prefix", prefixGiven,
                           "what every key of this group of nodes in Redis begins with (ulvaro: unless given)");
    commandLine.add_option("--config", options.configFile, "a JSON file of settings")->check(CLI::ExistingFile);
    commandLine
        .add_option("--profanity-words", options.profanityWords,
                    "a file of words, one a line, that no name may be and that the profanity service masks")
        ->check(CLI::ExistingFile);
    commandLine.add_option("--idle-exit", options.idleExitSeconds, "stop after this many idle seconds; 0 never")
        ->check(CLI::NonNegativeNumber);
    commandLine.add_option("--fixed-time", options.fixedTime, "answer this Unix time in ms as the server's time")
        ->check(CLI::NonNegativeNumber);
    commandLine
        .add_option("--drain-seconds", options.drainSeconds,
                    "after SIGTERM, let the duels under way play on for at most this long")
        ->check(CLI::Range(0, 3600));
    // The range starts at 100, so 0 can only mean that the option was not given.
    int silenceMs = 0;
    commandLine
        .add_option("--realtime-silence-ms", silenceMs,
                    "drop a room service link silent for this long; pings go at half of it")
        ->check(CLI::Range(100, 600000));
    // Here 0 is a value that may be given, so -1 marks an absent option.
    int leastBotSowingMs = -1;
    commandLine
        .add_option("--least-bot-sowing-ms", leastBotSowingMs,
                    "refuse a bot duel's record that took less than this for each sowing since its ticket")
        ->check(CLI::Range(0, 10000));
    commandLine
        .add_option("--seed-database", options.seedDatabase,
                    "a JSON file whose top-level members replace those of the realtime database")
        ->check(CLI::ExistingFile);
    commandLine.add_option("--default-country", options.defaultCountry,
                           "the two-letter country that the country lookup answers for this machine");
    commandLine
        .add_option("--geo-ranges", options.geoRanges, "a CSV table of address ranges: first, last, country code")
        ->check(CLI::ExistingFile);
    commandLine.add_flag("--dev-payments", options.devPayments,
                         "serve the payment service of development runs, to callers on this machine");
    Server::AddAdminCommands(commandLine, admin);
    // The macro returns from main by itself on a bad command line, and also after --help or
    // --version, so nothing below runs then.
    CLI11_PARSE(commandLine, argc, argv);

    // The option being required only makes sure that it is there, not that its value holds
    // anything.
    if (options.dataFolder.empty())
        throw std::runtime_error("--data-dir may not be empty");
    // Made before either path below, since opening a store in the folder needs it to exist. A
    // folder that is already there is no error.
    std::filesystem::create_directories(options.dataFolder);
    // What the command line names outweighs the settings file.
    const std::string listenGiven = options.listen;
    const std::string logFileGiven = options.log.file;
    const std::string redisGiven = options.redis;
    // Reads into the same options that the command line filled, so the copies must be taken before
    // this call and put back after it.
    Server::ReadConfigFile(options);
    // This option has a default, so a text that is not empty would not show that the operator gave
    // it; the count does. The others below start out empty and are tested for that.
    if (listen->count() > 0)
        options.listen = listenGiven;
    if (!logFileGiven.empty())
        options.log.file = logFileGiven;
    if (!redisGiven.empty())
        options.redis = redisGiven;
    if (!prefixGiven.empty())
        options.nodes.prefix = prefixGiven;
    // Looked for only when neither the command line nor the settings file named a list.
    if (options.profanityWords.empty()) {
        // An installed server finds the word list that was installed beside it.
        std::error_code error;
        // A program at /usr/bin/ulvaro-server looks for /usr/share/ulvaro-server/profanity.txt:
        // the first parent is /usr/bin, the second /usr.
        const auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() /
                            "share" / "ulvaro-server" / "profanity.txt";
        if (!error && std::filesystem::exists(beside, error))
            options.profanityWords = beside.string();
    }
    // Leaves before the realtime settings below are applied, so an operator's command does not see
    // those two options.
    if (admin.chosen)
        return Server::RunAdmin(options, admin);
    if (silenceMs > 0)
        options.realtime.silence = std::chrono::milliseconds(silenceMs);
    if (leastBotSowingMs >= 0)
        options.leastBotSowing = std::chrono::milliseconds(leastBotSowingMs);
    return Server::Run(options);
} catch (const std::exception& failure) {
    // The handler belongs to main's whole body, so the options and all else declared there are
    // already destroyed here; only the exception can be used.
    std::cerr << "ulvaro-server: " << failure.what() << '\n';
    return EXIT_FAILURE;
}
