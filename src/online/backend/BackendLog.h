#pragma once

#include <string_view>

/// The log lines of the backend's classes, each under the backend's tag.
class BackendLog {
public:
    static constexpr std::string_view prefix = "[Backend] ";

    static void Log(std::string_view message);
    static void LogError(std::string_view message);
};
