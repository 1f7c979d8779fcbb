#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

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

/// Starts the program (the first argument) with the others, its output and errors written to `errors`, and waits up to
/// 30 s until it names its port in `portFile`. Gives its process id. A server that stops first, or does not name its
/// port in time, is ended before the call throws: none is left behind to hold the test's output open, on which the
/// test's runner would wait for ever.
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
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("Cannot start the server");
    // A build under the sanitizers can take seconds to read a large store or seed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FirstLine(portFile).empty()) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            throw std::runtime_error("The server stopped before it named its port; see " + errors.string());
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            throw std::runtime_error("The server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid;
}

/// The command of a server of a test's own, with its port file and data folder in `folder`, on the PostgreSQL store of
/// the fixture whose folder is `fixture`, which names the server program and the store.
inline std::vector<std::string> NodeCommand(const std::filesystem::path& fixture, const std::filesystem::path& folder) {
    return {FirstLine(fixture / "server"),
            "--listen",
            "127.0.0.1:0",
            "--port-file",
            (folder / "port").string(),
            "--data-dir",
            (folder / "data").string(),
            "--database",
            FirstLine(fixture / "database")};
}

}  // namespace ServerProcess
