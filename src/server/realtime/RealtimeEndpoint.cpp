/*
 * Serves the room service's WebSocket upgrades: `Authorize` asks the account logins whom a request
 * belongs to, and `Take` wraps the plain or TLS stream in a socket and starts it for that player.
 * `RoomBinding` adapts the socket template to `RoomService`, passing on each frame with the
 * steady-clock time at which it came. The sockets reach the service and the settings through one
 * `Shared` object.
 */
#include "server/realtime/RealtimeEndpoint.h"

#include <boost/asio/post.hpp>

#include "engine/base/Log.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/realtime/ServiceSocket.h"

namespace Server {

namespace beast = boost::beast;

namespace {

struct RoomBinding {
    using Outlet = RoomOutlet;
    using Shared = RealtimeEndpoint::Shared;
    using Id = RoomService::ConnectionId;
    static constexpr std::size_t kMaxFrameBytes = Wire::Realtime::kMaxFrameBytes;
    static constexpr std::string_view kName = "Room service";

    static void Receive(RoomService& service, Id id, std::string_view frame) {
        service.Receive(id, frame, std::chrono::steady_clock::now());
    }
};

template <class Stream>
using RoomSocket = ServiceSocket<RoomBinding, Stream>;

}  // namespace

// In the initialisers `settings` names the parameter, not the member. `shared` binds a reference
// to the member `service`, which is declared ahead of it and so is built first.
RealtimeEndpoint::RealtimeEndpoint(Accounts& accounts, const RealtimeSettings& settings, DuelResults* results)
    : accounts(accounts),
      settings(settings),
      service(settings.rooms, results),
      shared(std::make_shared<Shared>(Shared{.service = service, .settings = settings})) {}

RealtimeEndpoint::~RealtimeEndpoint() = default;

std::string_view RealtimeEndpoint::Path() const {
    return Wire::Realtime::kPath;
}

std::string RealtimeEndpoint::Authorize(const Request& request) {
    return accounts.Logins().Authenticate(request);
}

void RealtimeEndpoint::Take(beast::tcp_stream stream, UpgradeRequest request, std::string player) {
    std::make_shared<RoomSocket<beast::tcp_stream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

void RealtimeEndpoint::Take(TlsStream stream, UpgradeRequest request, std::string player) {
    std::make_shared<RoomSocket<TlsStream>>(shared, std::move(stream))->Start(std::move(request), std::move(player));
}

}  // namespace Server
