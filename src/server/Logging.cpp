/*
 * Turns each message of the program's log into one stamped line and puts it on the standard error
 * or in a file that rotates by size. The constructor opens the file, if one is set, and then
 * subscribes to the log. From then on each message comes to Write, which builds its line before
 * taking the lock and rotates the file under that lock. LogField stands apart, for callers that
 * put outside text into a message.
 */
#include "server/Logging.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace Server {

std::string LogField(std::string_view field, std::size_t most) {
    std::string out;
    const std::string_view kept = field.substr(0, std::min(field.size(), most));
    out.reserve(kept.size() + 24);
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    for (const char c : kept)
        out += c >= 0x20 && c < 0x7f ? c : '?';
    if (field.size() > most)
        out += "... (" + std::to_string(field.size()) + " bytes)";
    return out;
}

// 1500 with the level Log and the text "up" gives "1970-01-01T00:00:01.500Z info: up".
std::string LogLine(std::int64_t unixMilliseconds, Engine::Log::Level level, std::string_view text) {
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(unixMilliseconds % 1000));
    const std::string_view name = level == Engine::Log::Level::Log ? "info" : Engine::Log::NameOf(level);
    std::string line(stamp, length);
    line += millis;
    line += ' ';
    line += name;
    line += ": ";
    line += text;
    return line;
}

namespace {

/// The priority that the journal reads from the start of a line.
const char* Priority(Engine::Log::Level level) {
    switch (level) {
        case Engine::Log::Level::Error:
        case Engine::Log::Level::Assert:
        case Engine::Log::Level::Exception: return "<3>";
        case Engine::Log::Level::Warning: return "<4>";
        case Engine::Log::Level::Log: break;
    }
    return "<6>";
}

/// Writes all of `text`, in one call unless the stream takes less.
void WriteWhole(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(descriptor, text.data(), text.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        // Any other failure drops the rest of the text without a word, so logging never stops the
        // caller.
        if (wrote <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LogOutput::LogOutput(LogSettings given) : settings(std::move(given)) {
    // systemd names the journal's stream to a service whose standard error goes there.
    toJournal = settings.file.empty() && std::getenv("JOURNAL_STREAM") != nullptr;
    if (!settings.file.empty()) {
        file.open(settings.file, std::ios::app);
        if (!file)
            throw std::runtime_error("Cannot write the log file " + settings.file);
        std::error_code error;
        // The file is opened to append, so what an earlier run left in it counts towards the
        // limit.
        const auto size = std::filesystem::file_size(settings.file, error);
        written = error ? 0 : size;
    }
    // Comes last, since Write needs the file and its size ready as soon as messages can arrive.
    subscription = std::make_unique<Engine::Log::Subscription>(
        [this](Engine::Log::Level level, std::string_view text) { Write(level, text); });
}

LogOutput::~LogOutput() {
    subscription.reset();
}

void LogOutput::Write(Engine::Log::Level level, std::string_view text) {
    std::string line = LogLine(NowMilliseconds(), level, text);
    // A line never breaks in two, whatever the text holds.
    for (auto c = line.end() - static_cast<std::ptrdiff_t>(text.size()); c != line.end(); ++c) {
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    }
    line += '\n';
    // Guards the file, its byte count and the rotation together, as threads may log at the same
    // time.
    const std::scoped_lock lock(mutex);
    if (settings.file.empty()) {
        // One write a line, so that the lines of two threads, or of two processes on one stream, never mix.
        if (toJournal)
            line.insert(0, Priority(level));
        WriteWhole(STDERR_FILENO, line);
        return;
    }
    // The check comes before the write, so a line that would pass the limit starts the next file.
    // A line longer than the whole limit still goes into an empty file, without a rotation first.
    if (written + line.size() > settings.maxBytes && written > 0)
        Rotate();
    file << line;
    file.flush();
    written += line.size();
}

void LogOutput::Rotate() {
    file.close();
    std::error_code ignored;
    const auto numbered = [&](int n) { return settings.file + "." + std::to_string(n); };
    std::filesystem::remove(numbered(settings.keep), ignored);
    // Goes from the highest number down, so that each name is free before a file moves to it. With
    // keep at 5, .5 is removed, .4 becomes .5, and at last .1 becomes .2, which leaves .1 for the
    // current file.
    for (int n = settings.keep - 1; n >= 1; --n)
        std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
    if (settings.keep > 0)
        std::filesystem::rename(settings.file, numbered(1), ignored);
    else
        std::filesystem::remove(settings.file, ignored);
    file.open(settings.file, std::ios::trunc);
    written = 0;
}

}  // namespace Server
