#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace Server {

/// A field from outside, fit for one log line: bytes that are no printable ASCII become '?', and a field longer than
/// `most` is cut there and says how long it was.
std::string LogField(std::string_view field, std::size_t most = 160);

/// A line as the server writes it: the UTC time to the millisecond, the level, the text.
std::string LogLine(std::int64_t unixMilliseconds, Engine::Log::Level level, std::string_view text);

struct LogSettings {
    /// The file to write; empty for the standard error, which the journal takes under systemd.
    std::string file;
    /// A file that grows past this many bytes is moved aside to FILE.1, the one before to FILE.2, and so on.
    std::uint64_t maxBytes = std::uint64_t{16} << 20;
    /// How many of the moved files are kept.
    int keep = 5;
};

/// Writes every line of the program's log for as long as it lives: to a file that rotates, or to the standard error,
/// where under systemd each line also starts with its priority, so that the journal keeps the level.
class LogOutput {
public:
    explicit LogOutput(LogSettings given);
    ~LogOutput();
    LogOutput(const LogOutput&) = delete;
    LogOutput& operator=(const LogOutput&) = delete;

private:
    void Write(Engine::Log::Level level, std::string_view text);
    void Rotate();

    LogSettings settings;
    bool toJournal = false;
    std::mutex mutex;
    std::ofstream file;
    std::uint64_t written = 0;
    std::unique_ptr<Engine::Log::Subscription> subscription;
};

}  // namespace Server
