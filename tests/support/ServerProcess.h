#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

/// A server program started by a test of its own, beside the shared test servers.
namespace ServerProcess {

/// The first line of a file; empty when there is none.
inline std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

/// Starts the program (the first argument) with the others, its errors written to `errors`, and waits up to 4 s until
/// it names its port in `portFile`. Gives its process id.
inline pid_t Start(std::vector<std::string> arguments, const std::filesystem::path& errors,
                   const std::filesystem::path& portFile) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("Cannot start the server");
    for (int tries = 0; FirstLine(portFile).empty(); ++tries) {
        if (tries > 400)
            throw std::runtime_error("The server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid;
}

}  // namespace ServerProcess
