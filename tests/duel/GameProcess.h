#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

/// A game's script up to its versus screen: past the campaign's start, it records every turn to `turnFile`, opens the
/// online tab, searches with no bot to stand in, says "searching" and waits for the versus screen.
inline std::string SearchingScript(const std::string& turnFile) {
    return "level 5\n"
           "set Multiplayer/Matchmaking MultiplayerBotManager.matchmakingTimeout 900\n"
           "record-turns " +
           turnFile +
           "\n"
           "tap OnlineTab\n"
           "until OnlineMenu/Panel/Match\n"
           "wait 1\n"
           "tap OnlineMenu/Panel/Match\n"
           "until OnlineChallengePopup/Popup/Panel/Play\n"
           "wait 0.5\n"
           "tap OnlineChallengePopup/Popup/Panel/Play\n"
           "say searching\n"
           "until MatchFound/Versus\n";
}

/// One process of a duel's, its output read line by line. Its errors go to `logFile`, or where the tests' own go when
/// that is empty; with `takesInput`, its input is a pipe that `Tell` writes to, and it is asked to "quit" when this
/// ends before it is killed.
class Game {
public:
    Game(const std::string& program, std::vector<std::string> args, const std::string& logFile = {},
         bool takesInput = false) {
        int in[2] = {-1, -1};
        int out[2];
        if (pipe(out) != 0 || (takesInput && pipe(in) != 0))
            throw std::runtime_error("No pipe");
        pid = fork();
        if (pid == 0) {
            if (takesInput) {
                dup2(in[0], 0);
                close(in[1]);
            }
            dup2(out[1], 1);
            close(out[0]);
            if (!logFile.empty())
                dup2(open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        output = out[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
        if (takesInput) {
            close(in[0]);
            input = in[1];
        }
    }
    ~Game() {
        if (input >= 0) {
            Tell("quit");
            close(input);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!Ended() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        close(output);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Writes a line to its input.
    void Tell(const std::string& line) const {
        const std::string text = line + "\n";
        (void)!write(input, text.data(), text.size());
    }

    /// The lines printed since the last call.
    std::vector<std::string> Lines() {
        Read();
        return Split();
    }

    /// Waits for a line that starts with `prefix`, echoing each line under `who`; fails on a line that starts with
    /// "fault", when the output ends, or at the end of the wait.
    bool WaitFor(const std::string& who, const std::string& prefix, std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (true) {
            for (const std::string& line : Split()) {
                std::cout << "  " << who << ": " << line << std::endl;
                if (line.starts_with("fault"))
                    return false;
                if (line.starts_with(prefix))
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left <= std::chrono::milliseconds(0)) {
                std::cout << "  " << who << ": no \"" << prefix << "\" within " << wait.count() << " ms" << std::endl;
                return false;
            }
            pollfd ready{.fd = output, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                continue;
            if (!Read() && pending.find('\n') == std::string::npos) {
                int raw = 0;
                if (!status && waitpid(pid, &raw, 0) == pid)
                    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                std::cout << "  " << who << ": ended with status " << status.value_or(-1) << std::endl;
                return false;
            }
        }
    }

    /// The exit status once it has ended; 128 and the signal's number when a signal ended it.
    std::optional<int> Ended() {
        if (!status) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status;
    }
    void Signal(int signal) const {
        if (!status)
            kill(pid, signal);
    }
    void Kill() {
        if (Ended())
            return;
        kill(pid, SIGCONT);
        kill(pid, SIGKILL);
        int raw = 0;
        waitpid(pid, &raw, 0);
        status = 128 + SIGKILL;
    }

private:
    /// Takes in what it has printed; false once its output has ended.
    bool Read() {
        char buffer[4096];
        ssize_t size = 0;
        while ((size = read(output, buffer, sizeof buffer)) > 0)
            pending.append(buffer, static_cast<std::size_t>(size));
        return size != 0;
    }
    std::vector<std::string> Split() {
        std::vector<std::string> lines;
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return lines;
    }

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string pending;
    std::optional<int> status;
};
