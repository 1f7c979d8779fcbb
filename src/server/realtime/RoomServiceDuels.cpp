// The room service's part in refereeing duels: what it tells each room's referee, and the server's stop.
#include <algorithm>

#include "engine/base/Log.h"
#include "server/realtime/DuelReferee.h"
#include "server/realtime/RoomService.h"

namespace Server {

namespace Realtime = Wire::Realtime;

// Runs to the end only for a room of two with both players in and no referee yet, so a repeated
// call keeps the running record. Seat numbers follow the order of `members` at this moment and
// hold connection ids, so a seat is still found once that list has changed.
void RoomService::StartReferee(Room& room) {
    if (room.maxPlayers != 2 || room.members.size() != 2 || room.referee)
        return;
    std::array<DuelReferee::Seat, 2> seats;
    for (std::size_t seat = 0; seat < 2; ++seat) {
        const Connection& member = *room.members[seat].connection;
        const Engine::JsonValue* info = member.props.Find("PlayerInfo");
        // A player without a `PlayerInfo` property is seated with no immunities.
        seats[seat] = {.player = member.player,
                       .userId = member.userId,
                       .immunities = info ? DuelReferee::ImmunitiesOf(*info) : PowerupImmunities{0}};
        room.seats[seat] = member.id;
    }
    room.referee = std::make_unique<DuelReferee>(room.name, std::move(seats), results);
}

void RoomService::Lost(ConnectionId id, TimePoint now) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    // The referee must hear of the loss before `Closed`, which takes the connection out of its
    // room. An id that is not known has been turned away above, and one in no refereed room is
    // simply closed.
    if (Room* room = found->second->room; room && room->referee) {
        for (int seat = 0; seat < 2; ++seat) {
            if (room->seats[static_cast<std::size_t>(seat)] == id)
                room->referee->Lost(seat, now);
        }
        WatchReferee(*room);
    }
    Closed(id, now);
}

void RoomService::RefereeLeft(const Connection& connection, bool dropped, TimePoint now) {
    Room* room = connection.room;
    if (!room || !room->referee)
        return;
    for (int seat = 0; seat < 2; ++seat) {
        if (room->seats[static_cast<std::size_t>(seat)] == connection.id)
            room->referee->Left(seat, dropped, now);
    }
    WatchReferee(*room);
}

// The room must have a referee; the callers check that. Call this after anything that may change
// the referee's state. Names are kept rather than pointers, so that `Tick` can look a room up
// again and drop one that is gone.
void RoomService::WatchReferee(Room& room) {
    if (room.referee->AwaitsRank())
        awaitingRank.insert(room.name);
    else
        awaitingRank.erase(room.name);
    TellWhetherDuelRuns(room);
}

// Members are told only of a change: two calls with the duel still running send `DuelRuns(true)`
// once.
void RoomService::TellWhetherDuelRuns(Room& room) {
    // A member whose link is on another node tells its node, which waits for the duels of its links as it drains.
    if (const bool running = room.referee->Running(); running != room.toldRunning) {
        room.toldRunning = running;
        for (const Member& member : room.members)
            member.connection->outlet->DuelRuns(running);
    }
}

std::string RoomService::Referee(Connection& connection, const Realtime::RaiseEvent& raise, TimePoint now) {
    Room* room = connection.room;
    if (!room->referee)
        return {};
    // For a connection in neither seat `find` gives the end, so `seat` is 2 and the event passes
    // unjudged.
    const auto seat = std::ranges::find(room->seats, connection.id) - room->seats.begin();
    if (seat >= 2)
        return {};
    std::string refusal = room->referee->Raise(static_cast<int>(seat), raise.code, raise.content, now);
    WatchReferee(*room);
    if (refusal.empty())
        return refusal;
    // As though the sender had left: the other player wins, and hears of it as of any departure.
    Engine::Log::Warning("Room service: refused connection " + std::to_string(connection.id) + "'s event in room " +
                         room->name + ": " + refusal);
    // The order matters from here: the referee is told while the room surely exists, since
    // `LeaveRoom` removes a room left empty. Nothing may touch `room` after that call.
    room->referee->Left(static_cast<int>(seat), false, now);
    WatchReferee(*room);
    LeaveRoom(connection);
    connection.outlet->Cut("refused a duel's event");
    return refusal;
}

bool RoomService::RefusedWhileDraining(Connection& connection, const Realtime::Request& request) {
    if (!draining)
        return false;
    constexpr std::string_view kStopping = "The server is stopping";
    if (std::holds_alternative<Realtime::CreateRoom>(request.body)) {
        Send(connection,
             {.body = Realtime::CreateRoomFailed{.code = Realtime::Code::kRefused, .message = std::string(kStopping)},
              .id = request.id});
        return true;
    }
    if (std::holds_alternative<Realtime::JoinRandomOrCreate>(request.body) ||
        std::holds_alternative<Realtime::JoinRandom>(request.body)) {
        Send(connection,
             {.body = Realtime::JoinRandomFailed{.code = Realtime::Code::kRefused, .message = std::string(kStopping)},
              .id = request.id});
        return true;
    }
    // Other requests go on as usual, so that duels under way can be played out.
    return false;
}

void RoomService::Tick(TimePoint now) {
    // Each pass either steps on or erases, so the loop header has no increment. `WatchReferee`
    // would not do here: it could erase the very name that the iterator stands on.
    for (auto name = awaitingRank.begin(); name != awaitingRank.end();) {
        const auto found = rooms.find(*name);
        if (found != rooms.end() && found->second->referee) {
            found->second->referee->Tick(now);
            TellWhetherDuelRuns(*found->second);
            if (found->second->referee->AwaitsRank()) {
                ++name;
                continue;
            }
        }
        name = awaitingRank.erase(name);
    }
}

void RoomService::Drain() {
    // A second call changes nothing and logs nothing.
    if (std::exchange(draining, true))
        return;
    for (auto each = open.begin(); each != open.end();) {
        // The iterator moves on before `Unlist`, which may take this room's entry out of `open`.
        Room& room = *(each++)->second;
        Unlist(room);
    }
    Engine::Log::Info("Room service: no more rooms; " + std::to_string(RunningDuels()) + " duels play on");
}

std::size_t RoomService::RunningDuels() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        rooms, [](const auto& entry) { return entry.second->referee && entry.second->referee->Running(); }));
}

void RoomService::StopDuels(TimePoint now) {
    for (const auto& [name, room] : rooms) {
        if (room->referee)
            room->referee->Stop(now);
    }
    // With every duel stopped, no result is left for `Tick` to wait on.
    awaitingRank.clear();
}

}  // namespace Server
