#pragma once

#include <exception>
#include <functional>
#include <string_view>

/// The program's one log. It may be written from any thread, and prints nothing itself: whoever wants the lines
/// (the log file, a console, a test) subscribes.
namespace Engine::Log {

enum class Level { Error, Assert, Warning, Log, Exception };

/// Hears every line for as long as it lives. The sink runs on the writer's thread, one line at a time.
class Subscription {
public:
    using Sink = std::function<void(Level, std::string_view)>;

    explicit Subscription(Sink sink);
    ~Subscription();
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    Sink sink;
};

void Write(Level level, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

void SetEnabled(bool enabled);
std::string_view NameOf(Level level);

}  // namespace Engine::Log

namespace Engine {

/// Runs one hook, routine or click. What it throws is logged and goes no further.
template <class Work>
void Guarded(Work&& work) {
    try {
        work();
    } catch (const std::exception& failure) {
        Log::Write(Log::Level::Exception, failure.what());
    }
}

}  // namespace Engine
