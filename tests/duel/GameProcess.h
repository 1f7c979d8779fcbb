#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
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

/// One game process, its output read line by line; its log goes to a file.
class Game {
public:
    Game(const std::string& drive, std::vector<std::string> args, const std::string& logFile) {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("No pipe");
        pid = fork();
        if (pid == 0) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out[1], 1);
            dup2(log, 2);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>(drive.c_str())};
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(drive.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        output = out[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    ~Game() {
        Kill();
        close(output);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The lines printed since the last call.
    std::vector<std::string> Lines() {
        char buffer[4096];
        for (ssize_t size = 0; (size = read(output, buffer, sizeof buffer)) > 0;)
            pending.append(buffer, static_cast<std::size_t>(size));
        std::vector<std::string> lines;
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return lines;
    }
    /// The exit status once it has ended.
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
    pid_t pid = -1;
    int output = -1;
    std::string pending;
    std::optional<int> status;
};
