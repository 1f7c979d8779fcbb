#pragma once

#include <memory>
#include <string>

namespace Engine {

/// One echo request, polled until it is answered. One that failed is never answered.
class Ping {
public:
    virtual ~Ping() = default;
    virtual bool IsDone() = 0;
    /// The round trip in milliseconds, once answered.
    virtual int Time() const = 0;
};

/// What the device knows of its network.
class Network {
public:
    /// How the internet is reached.
    enum Reachability : int { NotReachable = 0, ThroughCarrier = 1, ThroughLocalArea = 2 };

    virtual ~Network() = default;

    virtual int CurrentReachability() = 0;
    /// An echo request to `address`, or to the game's server when it is empty.
    virtual std::unique_ptr<Ping> StartPing(const std::string& address) = 0;
};

}  // namespace Engine
