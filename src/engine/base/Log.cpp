/*
 * Passes each line to the subscribed sinks in the order they subscribed. One recursive mutex
 * guards the list and the switch and is held while sinks run, so a slow sink holds up writers on
 * other threads.
 */
#include "engine/base/Log.h"

#include <mutex>
#include <vector>

namespace Engine::Log {
namespace {

struct Hub {
    std::recursive_mutex mutex;  // A sink may itself write.
    std::vector<const Subscription::Sink*> sinks;
    bool enabled = true;
};

Hub& GetHub() {
    static Hub hub;
    return hub;
}

}  // namespace

Subscription::Subscription(Sink sink) : sink(std::move(sink)) {
    const std::scoped_lock lock(GetHub().mutex);
    // The member's address is listed, not the parameter's, which ends with the constructor. It
    // also identifies the entry to erase later.
    GetHub().sinks.push_back(&this->sink);
}

Subscription::~Subscription() {
    const std::scoped_lock lock(GetHub().mutex);
    std::erase(GetHub().sinks, &sink);
}

void Write(Level level, std::string_view message) {
    Hub& hub = GetHub();
    const std::scoped_lock lock(hub.mutex);
    // Goes by index and rereads the size, because a sink that subscribes another may reallocate
    // the vector. A sink that disables the log stops the line from going further.
    for (std::size_t i = 0; hub.enabled && i < hub.sinks.size(); ++i) {
        (*hub.sinks[i])(level, message);
    }
}

void Info(std::string_view message) {
    Write(Level::Log, message);
}

void Warning(std::string_view message) {
    Write(Level::Warning, message);
}

void Error(std::string_view message) {
    Write(Level::Error, message);
}

void SetEnabled(bool enabled) {
    const std::scoped_lock lock(GetHub().mutex);
    GetHub().enabled = enabled;
}

std::string_view NameOf(Level level) {
    switch (level) {
        case Level::Error: return "error";
        case Level::Assert: return "assert";
        case Level::Warning: return "warning";
        case Level::Exception: return "exception";
        case Level::Log: break;
    }
    return "log";
}

}  // namespace Engine::Log
