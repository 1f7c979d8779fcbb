/*
 * Puts the backend's tag before each message and passes the line to the engine's log, as
 * information or error.
 */
#include "online/backend/BackendLog.h"

#include <string>

#include "engine/base/Log.h"

namespace {
std::string Line(std::string_view message) {
    return std::string(BackendLog::prefix) + " " + std::string(message);
}
}  // namespace

void BackendLog::Log(std::string_view message) {
    Engine::Log::Info(Line(message));
}

void BackendLog::LogError(std::string_view message) {
    Engine::Log::Error(Line(message));
}
