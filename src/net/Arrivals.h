#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "net/WebSocketLink.h"
#include "wire/Fields.h"

namespace Net {

/// What a service's network thread hands to the thread that polls it, in the order it came. Each message is read
/// there, on the network thread, with the checks the server makes of its own (`Incoming::Read`); one that does not read
/// is dropped and logged.
template <class Incoming>
class Arrivals {
public:
    struct Arrival {
        enum class Kind { Answer, Closed };
        Kind kind = Kind::Answer;
        std::uint64_t generation = 0;
        std::optional<Incoming> answer;
        std::string reason;
    };

    explicit Arrivals(std::string service) : service(std::move(service)) {}

    WebSocketReceiver Receiver() {
        return {.message =
                    [this](std::uint64_t generation, const std::string& text) {
                        try {
                            Arrive({.generation = generation, .answer = Incoming::Read(Wire::ParseMessage(text))});
                        } catch (const Wire::Invalid& invalid) {
                            Engine::Log::Warning("Dropped a message of " + service + ": " + invalid.what());
                        }
                    },
                .closed =
                    [this](std::uint64_t generation, const std::string& reason) {
                        Arrive({.kind = Arrival::Kind::Closed, .generation = generation, .reason = reason});
                    }};
    }

    std::deque<Arrival> Take() {
        const std::scoped_lock lock(mutex);
        std::deque<Arrival> taken;
        taken.swap(arrivals);
        return taken;
    }

private:
    void Arrive(Arrival arrival) {
        const std::scoped_lock lock(mutex);
        arrivals.push_back(std::move(arrival));
    }

    std::string service;
    std::mutex mutex;
    std::deque<Arrival> arrivals;
};

}  // namespace Net
