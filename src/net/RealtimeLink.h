#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/Realtime.h"
#include "net/Arrivals.h"
#include "net/Transport.h"
#include "net/WebSocketLink.h"
#include "wire/Realtime.h"

namespace Net {

struct RealtimeLimits {
    /// For the connection and the WebSocket handshake together.
    std::chrono::milliseconds connectTimeout{5000};
    /// A link that brings nothing, not even the answer to a ping, for this long is dropped; pings go at half of it. It
    /// is longer than the server's own (6 s), so that a stall that the server lives through does not end the duel
    /// here: whether a player has gone is the server's to say.
    std::chrono::milliseconds silence{10000};
    /// Sent with the connection, so that only games of the same build meet.
    std::string build;
    /// Where the link may go in the clear, and whom it trusts over wss.
    TransportPolicy transport;
};

/// The room service over one WebSocket, on a network thread of its own. The bearer token of the backend's login goes
/// with the upgrade request, only to a loopback host or over wss. Every message of the server's is read on the network
/// thread with the same checks the server makes; one that does not read is dropped and logged. What arrives waits for
/// `Service`, and nothing waits on the network.
class RealtimeLink final : public Engine::RealtimeService {
public:
    /// `url` such as ws://127.0.0.1:47300/realtime/v1; `token` gives the login's token at each connection.
    RealtimeLink(std::string url, std::function<std::string()> token, const RealtimeLimits& limits = {});
    ~RealtimeLink() override;
    RealtimeLink(const RealtimeLink&) = delete;
    RealtimeLink& operator=(const RealtimeLink&) = delete;

    /// A receiver removed is never told again, once this returns.
    void AddCallbacks(Engine::RealtimeCallbacks& receiver) override;
    void RemoveCallbacks(Engine::RealtimeCallbacks& receiver) override;
    void SetStateListener(std::function<void(Engine::RealtimeState, Engine::RealtimeState)> listener) override;

    bool Connect(const Engine::RealtimeConnectSettings& settings) override;
    void Disconnect() override;
    void Service() override;
    Engine::RealtimeState State() const override;
    std::string UserId() const override;

    bool SetLocalProps(const Engine::JsonValue& props) override;
    Engine::JsonValue LocalProps() const override;
    bool JoinRandomOrCreate(const std::string& lobby, const std::string& filter,
                            const Engine::RealtimeRoomOptions& create) override;
    bool CreateRoom(const Engine::RealtimeRoomOptions& options, const Engine::JsonValue& playerProps) override;
    bool JoinRandom(const Engine::JsonValue& expectedProps) override;
    bool RaiseEvent(int code, const Engine::JsonValue& content) override;
    bool LeaveRoom() override;
    std::optional<Engine::RealtimeRoom> CurrentRoom() const override;

    /// What came from the network thread, for `Service`.
    using Queue = Arrivals<Wire::Realtime::Answer>;

private:
    /// Sends a request when the link is in one of the states, moving it to `next`.
    bool Request(const Engine::JsonValue& message, std::initializer_list<Engine::RealtimeState> allowed,
                 std::optional<Engine::RealtimeState> next);
    void SetState(Engine::RealtimeState next);
    void Deliver(const Queue::Arrival& arrival);

    std::string url;
    std::function<std::string()> token;
    RealtimeLimits limits;
    std::unique_ptr<Queue> arrivals;
    std::unique_ptr<WebSocketWorker> worker;

    /// Held while the callbacks are told, so that a receiver removed from another thread is never told afterwards.
    std::recursive_mutex delivering;
    mutable std::mutex mutex;
    std::vector<Engine::RealtimeCallbacks*> callbacks;
    std::function<void(Engine::RealtimeState, Engine::RealtimeState)> stateListener;
    Engine::RealtimeState state = Engine::RealtimeState::Disconnected;
    std::vector<std::pair<Engine::RealtimeState, Engine::RealtimeState>> stateChanges;
    std::string userId;
    Engine::JsonValue localProps = Engine::JsonValue::MakeObject();
    std::optional<Engine::RealtimeRoom> room;
    /// Counts connections, so that what a closed one left behind is not taken for the new one's.
    std::uint64_t generation = 0;
};

/// The room service's address on a server whose root is `root` (http://host:port or https://...).
std::string RealtimeUrlOf(const std::string& root);

}  // namespace Net
