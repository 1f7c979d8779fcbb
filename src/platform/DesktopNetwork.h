#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/socket.h>

#include "engine/services/Network.h"

namespace Platform {

/// The desktop's network as the game sees it. A desktop has no carrier network: the internet counts as reached through
/// the local area when the game's server is on this machine, or when any interface but the loopback one is up. A ping
/// is a TCP connection to the server, as an echo request needs privileges that a game lacks.
class DesktopNetwork : public Engine::Network {
public:
    /// `serverUrl` is the game's server, as "http://host:port".
    explicit DesktopNetwork(const std::string& serverUrl);
    ~DesktopNetwork() override;
    DesktopNetwork(const DesktopNetwork&) = delete;
    DesktopNetwork& operator=(const DesktopNetwork&) = delete;

    int CurrentReachability() override;
    /// `address` as "host" or "host:port"; the port is the server's unless named.
    std::unique_ptr<Engine::Ping> StartPing(const std::string& address) override;

    struct HostAndPort {
        std::string host;
        std::string port;
    };
    /// The host and port of a URL or of "host:port", with the scheme's port where none is named; empty when unreadable.
    static std::optional<HostAndPort> SplitAddress(const std::string& address, const std::string& defaultPort);
    static bool IsLoopback(const std::string& host);

private:
    struct Resolved {
        sockaddr_storage address{};
        socklen_t length = 0;
    };
    std::optional<Resolved> Resolve(const HostAndPort& target);

    std::optional<HostAndPort> server;
    std::mutex lock;
    std::string resolvedName;
    std::optional<Resolved> resolved;
    /// Names are looked up off the main thread, one at a time; a ping that must wait for one is not answered.
    std::jthread resolver;
    bool resolving = false;
};

}  // namespace Platform
