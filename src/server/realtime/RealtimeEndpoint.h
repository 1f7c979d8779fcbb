#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "server/http/Upgrade.h"
#include "server/realtime/RoomService.h"

namespace Server {

class Accounts;

struct RealtimeSettings {
    RoomSettings rooms;
    /// A link that brings nothing, not even the answer to a ping, for this long is dropped; pings go out at half of it.
    std::chrono::milliseconds silence{6000};
    std::size_t maxConnections = 20'000;
    /// What may wait to be written to one slow reader before it is cut off.
    std::size_t maxQueuedBytes = std::size_t{1} << 20;
};

/// The room service's WebSocket endpoint at /realtime/v1. A connection logs in with the backend's bearer token on its
/// upgrade request, then speaks the room service's messages in text frames of at most 64 KiB. Every connection and the
/// rooms live on the server's network thread.
class RealtimeEndpoint : public Upgrades {
public:
    /// The room service reports the duels that it referees to `results` where one is given.
    RealtimeEndpoint(Accounts& accounts, const RealtimeSettings& settings, DuelResults* results = nullptr);
    ~RealtimeEndpoint() override;

    std::string_view Path() const override;
    std::string Authorize(const Request& request) override;
    void Take(boost::beast::tcp_stream stream, UpgradeRequest request, std::string player) override;
    void Take(TlsStream stream, UpgradeRequest request, std::string player) override;

    RoomService& Service() { return service; }
    /// WebSocket connections open, counted on the network thread.
    std::size_t OpenConnections() const { return service.Connections(); }

    /// What the sockets share with the endpoint.
    struct Shared {
        RoomService& service;
        RealtimeSettings settings;
    };

private:
    Accounts& accounts;
    RealtimeSettings settings;
    RoomService service;
    std::shared_ptr<Shared> shared;
};

}  // namespace Server
