/*
 * Writes each log message as a line with its time and level, and counts the bytes to keep the file
 * within its limit. The log subscription calls Write, which first lets StartAfresh move a full
 * file aside. Size and the cut-line flag carry over from one line to the next.
 */
#include "platform/LogFile.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace Platform {
namespace {

int OpenForAppending(const std::string& path, int extraFlags = 0) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | extraFlags, 0644);
}

// Starts the count at what an earlier run left in the file; 0 if it cannot be opened.
std::size_t SizeOf(int descriptor) {
    struct stat status {};
    return descriptor >= 0 && fstat(descriptor, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

}  // namespace

LogFile::LogFile(std::string filePath, std::size_t byteLimit)
    : path(std::move(filePath)),
      byteLimit(byteLimit),
      descriptor(OpenForAppending(path)),
      size(SizeOf(descriptor.number)),
      subscription([this](Engine::Log::Level level, std::string_view message) { Write(level, message); }) {}

LogFile::Descriptor::~Descriptor() {
    Reset(-1);
}

void LogFile::Descriptor::Reset(int replacement) {
    if (number >= 0) {
        close(number);
    }
    number = replacement;
}

void LogFile::Write(Engine::Log::Level level, std::string_view message) {
    std::string line = fmt::format("{:%F %T} {}: {}", fmt::localtime(std::time(nullptr)), NameOf(level), message);
    // Two bytes stay free: one for the newline at the end and one for a newline that may go in
    // front after a cut line.
    line.resize(std::min(line.size(), byteLimit - 2));
    line += '\n';
    if (size + line.size() + 1 > byteLimit) {
        StartAfresh();
    }
    // A line that a full disk cut short is ended before the next one begins.
    if (isLineCut) {
        line.insert(line.begin(), '\n');
    }
    // Written at once, line by line, because the last lines before a crash are those that matter.
    std::size_t written = 0;
    while (descriptor.number >= 0 && written < line.size()) {
        const ssize_t result = ::write(descriptor.number, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    size += written;
    // If nothing was written, the file still ends as it did before, so the flag keeps its value.
    isLineCut = written > 0 ? written < line.size() : isLineCut;
}

void LogFile::StartAfresh() {
    descriptor.Reset(-1);
    std::rename(path.c_str(), (path + ".old").c_str());
    // If the rename failed, the full file is still at this path; truncating it keeps the limit and
    // makes the size of 0 true.
    descriptor.Reset(OpenForAppending(path, O_TRUNC));
    size = 0;
    isLineCut = false;
}

}  // namespace Platform
