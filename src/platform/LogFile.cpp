#include "platform/LogFile.h"

#include <fmt/chrono.h>

#include <cstdio>
#include <ctime>

namespace Platform {

LogFile::LogFile(std::string filePath, std::size_t byteLimit)
    : path(std::move(filePath)),
      byteLimit(byteLimit),
      file(path, std::ios::app | std::ios::ate),
      size(file ? static_cast<std::size_t>(file.tellp()) : 0),
      subscription([this](Engine::Log::Level level, std::string_view message) { Write(level, message); }) {}

void LogFile::Write(Engine::Log::Level level, std::string_view message) {
    std::string line = fmt::format("{:%F %T} {}: {}", fmt::localtime(std::time(nullptr)), NameOf(level), message);
    line.resize(std::min(line.size(), byteLimit - 1));
    line += '\n';
    if (size + line.size() > byteLimit) {
        StartAfresh();
    }
    // Flushed line by line, because the last lines before a crash are those that matter.
    file << line << std::flush;
    size += line.size();
}

void LogFile::StartAfresh() {
    file.close();
    std::rename(path.c_str(), (path + ".old").c_str());
    file.open(path, std::ios::trunc);
    size = 0;
}

}  // namespace Platform
