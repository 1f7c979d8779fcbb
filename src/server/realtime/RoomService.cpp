/*
 * Keeps the connections and rooms of the realtime service and turns request frames into answers
 * and room changes. A frame goes through `Receive`, which may pass it to the relay, then through
 * `Handle`, which picks the method for its request. Joins and creations end in `Enter`, and
 * departures in `LeaveRoom`. `rooms` owns the rooms by name, while `open` points to those that
 * have not yet filled, so a room must leave `open` before it is erased. Connections point to their
 * room and members point back, and `Enter` and `LeaveRoom` keep the two sides in step.
 */
#include "server/realtime/RoomService.h"

#include <algorithm>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/Overloaded.h"
#include "server/Secrets.h"
#include "server/duels/Searches.h"
#include "server/realtime/DuelReferee.h"
#include "server/realtime/LobbyFilter.h"

namespace Server {

namespace Realtime = Wire::Realtime;
using Engine::JsonValue;

namespace {

constexpr std::size_t kUserIdBytes = 16;

using Engine::Overloaded;

// Builds "Room" and eight random letters or digits. The name may already be taken, so `MakeRoom`
// draws until it gets a free one.
std::string RandomRoomName() {
    static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = "Room";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name;
}

/// Merges a table into another; a null value deletes its key.
JsonValue Merged(const JsonValue& base, const JsonValue& changes) {
    JsonValue::Members members;
    // Keys that `changes` mentions are skipped here, even the null ones, so that none appears
    // twice. For example {a: 1, b: 2} merged with {b: null, c: 3} gives {a: 1, c: 3}.
    for (const auto& [key, value] : base.AsObject()) {
        if (!changes.Find(key))
            members.emplace_back(key, value);
    }
    for (const auto& [key, value] : changes.AsObject()) {
        if (!value.IsNull())
            members.emplace_back(key, value);
    }
    return JsonValue::MakeObject(std::move(members));
}

// Serialises an answer once into a constant string, so that a broadcast can hand the same text to
// several outlets.
std::shared_ptr<const std::string> Frame(const Realtime::Answer& answer) {
    return std::make_shared<const std::string>(answer.Write().Dump());
}

}  // namespace

RoomService::RoomService(RoomSettings settings, DuelResults* results)
    : settings(std::move(settings)), results(results) {}

RoomService::~RoomService() = default;

// Counts the player's present connections, relayed ones included, as they live in the same map.
// With a limit of 2, a player who has one may open another and a player who has two may not.
// `Open` does not ask this itself, so the caller must.
bool RoomService::MayOpen(const std::string& player) const {
    return std::ranges::count_if(connections, [&](const auto& entry) { return entry.second->player == player; }) <
           static_cast<std::ptrdiff_t>(settings.maxLinksPerAccount);
}

// Registers a link that has yet to send its connect request. The outlet is kept as a bare pointer,
// so it must live until `Closed` has run for the returned id. Both token buckets start full.
RoomService::ConnectionId RoomService::Open(RoomOutlet& outlet, std::string player) {
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnection++;
    connection->outlet = &outlet;
    connection->player = std::move(player);
    connection->eventTokens = settings.eventBurst;
    connection->refusalTokens = settings.refusalBurst;
    const ConnectionId id = connection->id;
    if (searches)
        searches->Linked(connection->player);
    connections.emplace(id, std::move(connection));
    return id;
}

void RoomService::Closed(ConnectionId id) {
    Closed(id, std::chrono::steady_clock::now());
}

// Takes the connection out in a fixed order: the referee hears of it while its room is still set,
// then `LeaveRoom` tells the other members, and the entry is erased last because the steps before
// it still read it. An unknown id does nothing, so a second call for the same id is harmless.
void RoomService::Closed(ConnectionId id, TimePoint now) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    RefereeLeft(*found->second, true, now);
    LeaveRoom(*found->second);
    if (relay)
        relay->Closed(id);
    if (searches)
        searches->Unlinked(found->second->player);
    connections.erase(found);
}

// Tops up both token buckets by the time passed, capped at their bursts. At 10 events a second and
// a burst of 20, a connection with 5 tokens has 10 after half a second.
void RoomService::Refill(Connection& connection, TimePoint now) {
    // The first call only sets the clock, since the time since a default time point would mean
    // nothing.
    if (connection.lastRefill == TimePoint{}) {
        connection.lastRefill = now;
        return;
    }
    const double seconds = std::chrono::duration<double>(now - connection.lastRefill).count();
    // Where the time has not moved on, `lastRefill` stays as it is, so an earlier time cannot set
    // it back and earn the same span twice.
    if (seconds <= 0)
        return;
    connection.lastRefill = now;
    connection.eventTokens = std::min(settings.eventBurst, connection.eventTokens + seconds * settings.eventsPerSecond);
    connection.refusalTokens =
        std::min(settings.refusalBurst, connection.refusalTokens + seconds * settings.refusalsForgivenPerSecond);
}

void RoomService::Send(Connection& connection, const Realtime::Answer& answer) {
    connection.outlet->Send(Frame(answer));
}

// Answers with an error and charges one refusal token. With 3 tokens left, three refusals in quick
// succession are only answered, and the fourth takes the count to -1 and cuts the link. The error
// is sent before the cut.
void RoomService::Refuse(Connection& connection, std::string_view op, int code, std::string_view message,
                         std::optional<std::int64_t> id) {
    Send(connection,
         {.body = Realtime::Error{.op = std::string(op), .code = code, .message = std::string(message)}, .id = id});
    connection.refusalTokens -= 1;
    if (connection.refusalTokens < 0) {
        Engine::Log::Warning("Room service: cut off connection " + std::to_string(connection.id) +
                             " after too many refused requests");
        connection.outlet->Cut("too many refused requests");
    }
}

// Offers the frame to the relay first. Where `Forward` takes it, nothing is read or charged here.
void RoomService::Receive(ConnectionId id, std::string_view frame, TimePoint now) {
    if (relay && connections.contains(id) && relay->Forward(id, frame))
        return;
    Receive(id, frame, now, relay);
}

// Handles a frame on this node whatever the relay might say: with no relay passed along, the frame
// is neither forwarded nor offered as a search again.
void RoomService::ReceiveHere(ConnectionId id, std::string_view frame, TimePoint now) {
    Receive(id, frame, now, nullptr);
}

void RoomService::Receive(ConnectionId id, std::string_view frame, TimePoint now, RoomRelay* across) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    Connection& connection = *found->second;
    // The refill comes before the test, so time passed counts in the connection's favour. While it
    // is still in debt for refusals, its frames are dropped unread and unanswered.
    Refill(connection, now);
    if (connection.refusalTokens < 0)
        return;
    Realtime::Request request;
    try {
        request = Realtime::Request::Read(Wire::ParseMessage(frame));
    } catch (const Wire::Invalid& invalid) {
        // The operation and the request id could not be read, so the error carries neither.
        return Refuse(connection, "", Realtime::Code::kInvalidRequest, invalid.what(), std::nullopt);
    }
    // A search may find its room on another node, and a game id may be its maker's on another node already; the relay
    // hands the request back where neither is so.
    const bool search = std::holds_alternative<Realtime::JoinRandomOrCreate>(request.body) ||
                        std::holds_alternative<Realtime::JoinRandom>(request.body) ||
                        std::holds_alternative<Realtime::CreateRoom>(request.body);
    // Only a request that could succeed here goes to the relay: the link has connected, is in no
    // room, and the service is not draining. Otherwise `Handle` below gives the fitting refusal.
    if (across && search && connection.connected && !connection.room && !draining && across->Search(id, request, frame))
        return;
    Handle(connection, request, now);
}

// The order of the tests matters: connect is the one request allowed before a link has connected,
// and it is dealt with before the draining test. The empty `Connect` case below is there because
// the visitor must accept each type that the request can hold.
void RoomService::Handle(Connection& connection, const Realtime::Request& request, TimePoint now) {
    const auto* connect = std::get_if<Realtime::Connect>(&request.body);
    if (connect)
        return Handle(connection, *connect, request.id);
    if (!connection.connected)
        return Refuse(connection, request.Op(), Realtime::Code::kNotConnected, "Connect first", request.id);
    if (RefusedWhileDraining(connection, request))
        return;
    std::visit(Overloaded{
                   [](const Realtime::Connect&) {},
                   [&](const Realtime::SetPlayerProps& set) { SetProps(connection, set); },
                   [&](const Realtime::JoinRandomOrCreate& join) { JoinOrCreate(connection, join, request.id); },
                   [&](const Realtime::CreateRoom& create) { CreateById(connection, create, request.id); },
                   [&](const Realtime::JoinRandom& join) { JoinById(connection, join, request.id); },
                   [&](const Realtime::RaiseEvent& raise) { Raise(connection, raise, now); },
                   [&](const Realtime::Leave&) {
                       if (!connection.room)
                           return Refuse(connection, "leave", Realtime::Code::kNotInRoom, "Not in a room", request.id);
                       // Must come before `LeaveRoom`, which clears the connection's room. The
                       // flag is false for a player who asked to leave and true in `Closed`, where
                       // the link is gone.
                       RefereeLeft(connection, false, now);
                       LeaveRoom(connection);
                       Send(connection, {.body = Realtime::LeftRoom{}, .id = request.id});
                   },
               },
               request.body);
}

// Checks the client's application id, version and region, and reports the first that differs. A
// mismatch ends the link at once instead of costing a refusal token; connecting a second time is
// an ordinary refusal.
void RoomService::Handle(Connection& connection, const Realtime::Connect& connect, std::optional<std::int64_t> id) {
    if (connection.connected)
        return Refuse(connection, "connect", Realtime::Code::kInvalidRequest, "Already connected", id);
    std::string cause;
    if (connect.appId != settings.appId)
        cause = "Unknown application id";
    else if (connect.appVersion != settings.appVersion)
        cause = "Unknown application version";
    else if (connect.region != settings.region)
        cause = "Unknown region";
    if (!cause.empty()) {
        Send(connection, {.body = Realtime::Disconnected{.cause = cause}, .id = id});
        connection.outlet->Cut(cause);
        return;
    }
    connection.connected = true;
    connection.build = connect.build;
    // The user id is made afresh for the connection, so what other players may see is not the
    // account's name.
    connection.userId = Secrets::MakeHexId(kUserIdBytes);
    Engine::Log::Info("Room service: connection " + std::to_string(connection.id) + " connected");
    Send(connection, {.body = Realtime::Connected{.userId = connection.userId}, .id = id});
}

// Applies a change to the player's properties. The limits are tested on the merged table, not on
// the change alone, and the old properties stay in place if it fails.
void RoomService::SetProps(Connection& connection, const Realtime::SetPlayerProps& set) {
    JsonValue merged = Merged(connection.props, set.props);
    try {
        merged = Realtime::ReadProperties(merged, "props");
    } catch (const Wire::Invalid& invalid) {
        return Refuse(connection, "setPlayerProps", Realtime::Code::kInvalidRequest, invalid.what(), std::nullopt);
    }
    connection.props = std::move(merged);
    if (!connection.room)
        return;
    // The other members get the whole merged table, not just the change. The sender gets no
    // answer.
    const auto frame =
        Frame({.body = Realtime::PlayerPropsChanged{.actor = connection.actor, .props = connection.props}});
    for (const Member& member : connection.room->members) {
        if (member.connection != &connection)
            member.connection->outlet->Send(frame);
    }
}

// A room that has once filled stays closed even after someone leaves, because `LeaveRoom` does not
// reset `everFull`. Builds must be equal. `leavers` holds connection ids, not players, so the bar
// on coming back applies to the link and not to the account.
bool RoomService::IsOpenTo(const Room& room, const Connection& connection) const {
    return !room.everFull && room.build == connection.build &&
           std::ranges::find(room.leavers, connection.id) == room.leavers.end();
}

// Joins the first open room that fits, or makes one in the lobby asked for. A filter that does not
// read is answered as a failed join and costs no refusal token.
void RoomService::JoinOrCreate(Connection& connection, const Realtime::JoinRandomOrCreate& join,
                               std::optional<std::int64_t> id) {
    if (connection.room)
        return Refuse(connection, "joinRandomOrCreate", Realtime::Code::kAlreadyInRoom, "Already in a room", id);
    LobbyFilter filter;
    try {
        filter = LobbyFilter::Parse(join.filter);
    } catch (const FilterError& error) {
        Send(connection,
             {.body = Realtime::JoinRandomFailed{.code = Realtime::Code::kInvalidFilter, .message = error.what()},
              .id = id});
        return;
    }
    Room* found = nullptr;
    const auto candidates = [&](auto&& test) -> Room* {
        for (const auto& [order, room] : open) {
            if (room->lobby == join.lobby && IsOpenTo(*room, connection) && test(*room))
                return room;
        }
        return nullptr;
    };
    if (filter.Empty()) {
        found = candidates([](const Room&) { return true; });
    } else {
        // The alternatives form the outer loop, so an earlier one wins over the order of the
        // rooms. With "C0 = 5;C0 > 1" and rooms whose C0 is 3 and 5, the room with 5 is taken even
        // if the other comes first in `open`.
        for (const auto& alternative : filter.alternatives) {
            found = candidates(
                [&](const Room& room) { return LobbyFilter::Matches(alternative, room.props, room.lobbyProps); });
            if (found)
                break;
        }
    }
    if (found) {
        Engine::Log::Info("Room service: connection " + std::to_string(connection.id) + " joins a room it found");
        return Enter(connection, *found, id);
    }
    Room* made = MakeRoom(connection, join.create, join.lobby, id, true);
    // `MakeRoom` has already told the client why it failed.
    if (!made)
        return;
    Engine::Log::Info("Room service: connection " + std::to_string(connection.id) + " made a room");
    Send(connection, {.body = Realtime::CreatedRoom{}, .id = id});
    Enter(connection, *made, id);
    // Listing waits until the maker is in, because `Enter` decides whether the room is full. A
    // room for one player fills at once and is neither listed nor reported as waiting.
    if (!made->everFull)
        List(*made);
    if (searches && !made->everFull)
        searches->Waiting(connection.player, std::chrono::steady_clock::now());
}

// Makes a room that others find by its game id, if it has one. Everything that can be refused is
// tested before the maker's properties change or the maker enters.
void RoomService::CreateById(Connection& connection, const Realtime::CreateRoom& create,
                             std::optional<std::int64_t> id) {
    if (connection.room)
        return Refuse(connection, "createRoom", Realtime::Code::kAlreadyInRoom, "Already in a room", id);
    const JsonValue* gameId = create.room.props.Find("Id");
    if (gameId && (!gameId->IsText() || gameId->AsText().empty()))
        return Refuse(connection, "createRoom", Realtime::Code::kInvalidRequest, "A game id is a text", id);
    if (gameId) {
        // An id is its maker's: the same id made first by another account is another game.
        for (const auto& [name, room] : rooms) {
            if (room->gameId == gameId->AsText() && room->build == connection.build &&
                room->maker == connection.player) {
                Send(connection, {.body = Realtime::CreateRoomFailed{.code = Realtime::Code::kGameIdAlreadyExists,
                                                                     .message = "A game of that id exists"},
                                  .id = id});
                return;
            }
        }
    }
    // Checked before the room is made, so that bad player properties leave no empty room behind.
    JsonValue props = Merged(connection.props, create.playerProps);
    try {
        props = Realtime::ReadProperties(props, "playerProps");
    } catch (const Wire::Invalid& invalid) {
        return Refuse(connection, "createRoom", Realtime::Code::kInvalidRequest, invalid.what(), id);
    }
    // The empty lobby name keeps this room out of searches that name a lobby.
    Room* made = MakeRoom(connection, create.room, "", id, false);
    if (!made)
        return;
    // Set before `List`, as the listing sent to the relay carries the game id.
    if (gameId)
        made->gameId = gameId->AsText();
    // Stored before `Enter`, which puts the player's properties into the joined answer.
    connection.props = std::move(props);
    Send(connection, {.body = Realtime::CreatedRoom{}, .id = id});
    Enter(connection, *made, id);
    if (!made->everFull)
        List(*made);
    if (searches && !made->everFull)
        searches->Waiting(connection.player, std::chrono::steady_clock::now());
}

// Finds the one open room for a game id, or null. A declared invitation must include the player
// and also fixes whose room counts. Then at most one room can pass, since `CreateById` refuses a
// second room with the same id, build and maker.
RoomService::Room* RoomService::RoomOfGame(const Connection& connection, const Realtime::JoinRandom& join) {
    // Only a request that names the game finds it: no other property, and no empty table, stands in for its id.
    const JsonValue* named = join.expectedProps.Find("Id");
    if (!named || !named->IsText() || named->AsText().empty())
        return nullptr;
    const std::string& gameId = named->AsText();
    const GameInvitations::Invitation* invitation = invitations.Find(gameId);
    if (invitation && !invitation->Invites(connection.player))
        return nullptr;
    Room* found = nullptr;
    for (const auto& [order, room] : open) {
        if (room->gameId != gameId || !IsOpenTo(*room, connection))
            continue;
        if (invitation && room->maker != invitation->maker)
            continue;
        // The room must hold each expected property with an equal value, "Id" among them; a
        // missing property counts as a mismatch.
        const bool matches = std::ranges::all_of(join.expectedProps.AsObject(), [&](const auto& expected) {
            const JsonValue* value = room->props.Find(expected.first);
            return value && *value == expected.second;
        });
        if (!matches)
            continue;
        // Undeclared, the id alone must tell one room: two makers of one id leave the joiner to no one's room.
        if (found)
            return nullptr;
        found = room;
    }
    return found;
}

// A missing game, an ambiguous id and a player who was not invited all get the same "No match
// found", so the answer does not tell them apart.
void RoomService::JoinById(Connection& connection, const Realtime::JoinRandom& join, std::optional<std::int64_t> id) {
    if (connection.room)
        return Refuse(connection, "joinRandom", Realtime::Code::kAlreadyInRoom, "Already in a room", id);
    if (Room* room = RoomOfGame(connection, join))
        return Enter(connection, *room, id);
    Send(connection,
         {.body = Realtime::JoinRandomFailed{.code = Realtime::Code::kNoMatchFound, .message = "No match found"},
          .id = id});
}

// Makes a room with nobody in it and puts it into `rooms` and `open`. On failure it answers the
// client itself, as a failed join or a failed creation according to `failAsJoin`, and returns
// null. The caller must call `Enter` next, since an empty room is only removed when a member
// leaves.
RoomService::Room* RoomService::MakeRoom(Connection& connection, const Realtime::RoomOptions& options,
                                         std::string lobby, std::optional<std::int64_t> id, bool failAsJoin) {
    const auto fail = [&](int code, const std::string& message) -> Room* {
        if (failAsJoin)
            Send(connection, {.body = Realtime::JoinRandomFailed{.code = code, .message = message}, .id = id});
        else
            Send(connection, {.body = Realtime::CreateRoomFailed{.code = code, .message = message}, .id = id});
        return nullptr;
    };
    if (rooms.size() >= settings.maxRooms)
        return fail(Realtime::Code::kTooMany, "The server holds too many rooms");
    // A name is the maker's wish: where another room has it, the room gets one of the service's own, so that a name
    // taken first takes nothing from the one who asks for it.
    std::string name = options.name.empty() ? RandomRoomName() : options.name;
    while (rooms.contains(name))
        name = RandomRoomName();
    // Tested before anything is stored, so a refusal leaves no trace.
    for (const std::string& shown : options.lobbyProps) {
        if (!options.props.Find(shown))
            return fail(Realtime::Code::kInvalidRequest, "A lobby property is not among the room's properties");
    }
    auto room = std::make_unique<Room>();
    room->name = name;
    room->lobby = std::move(lobby);
    room->build = connection.build;
    room->maker = connection.player;
    // A wish of 0 or less becomes 1, and one above the limit becomes the limit.
    room->maxPlayers = std::clamp(options.maxPlayers, 1, Realtime::kMaxPlayers);
    room->publishUserId = options.publishUserId;
    room->props = options.props;
    room->lobbyProps = options.lobbyProps;
    room->order = nextRoomOrder++;
    // Taken before ownership moves into the map. The room stays at this address for as long as its
    // entry lives, which `open` and the connections rely on.
    Room* made = room.get();
    rooms.emplace(std::move(name), std::move(room));
    open.emplace(made->order, made);
    return made;
}

// Adds the connection to the room, answers it with the full room, and then tells the others. It
// does not test whether the room is open to the connection, so callers must have done so.
void RoomService::Enter(Connection& connection, Room& room, std::optional<std::int64_t> id) {
    // Actor numbers only go up within a room, so a newcomer does not get the number of someone who
    // left.
    const int actor = room.nextActor++;
    connection.room = &room;
    connection.actor = actor;
    room.members.push_back({.actor = actor, .connection = &connection});
    // The newcomer is already counted: with `maxPlayers` at 2, the second entry closes the room
    // for good, starts the referee and ends the search of both members.
    if (static_cast<int>(room.members.size()) >= room.maxPlayers) {
        room.everFull = true;
        Unlist(room);
        StartReferee(room);
        for (const Member& member : room.members) {
            if (searches)
                searches->Matched(member.connection->player);
        }
    }
    const auto playerOf = [&](const Member& member) {
        return Realtime::Player{.actor = member.actor,
                                .userId = room.publishUserId ? member.connection->userId : "",
                                .props = member.connection->props};
    };
    Realtime::JoinedRoom joined{.room = {.name = room.name, .maxPlayers = room.maxPlayers, .props = room.props},
                                .actor = actor};
    // The list includes the newcomer, who was added above.
    for (const Member& member : room.members)
        joined.room.players.push_back(playerOf(member));
    Send(connection, {.body = std::move(joined), .id = id});
    // The newcomer is the last member, and gets no notice of its own entry.
    const auto entered = Frame({.body = Realtime::PlayerEntered{.player = playerOf(room.members.back())}});
    for (const Member& member : room.members) {
        if (member.connection != &connection)
            member.connection->outlet->Send(entered);
    }
}

// Takes the connection out of its room and removes the room once it is empty. Does nothing for a
// connection in no room, so `Closed` can call it in any case.
void RoomService::LeaveRoom(Connection& connection) {
    Room* room = connection.room;
    if (!room)
        return;
    connection.room = nullptr;
    // Leaving a room that never filled means that the player stopped waiting for an opponent.
    if (searches && !room->everFull)
        searches->GaveUp(connection.player, std::chrono::steady_clock::now());
    std::erase_if(room->members, [&](const Member& member) { return member.connection == &connection; });
    room->leavers.push_back(connection.id);
    // Built while `connection.actor` still holds the number that the others know; it is reset
    // below.
    const auto left = Frame({.body = Realtime::PlayerLeft{.actor = connection.actor,
                                                          .userId = room->publishUserId ? connection.userId : ""}});
    for (const Member& member : room->members)
        member.connection->outlet->Send(left);
    connection.actor = 0;
    connection.outlet->LeftRoom(connection.props);
    if (room->members.empty()) {
        // The order matters: the room leaves `open` and the relay gets its last listing while the
        // room still exists. Erasing it from `rooms` destroys it.
        Unlist(*room);
        if (!room->gameId.empty())
            invitations.Forget(room->gameId, room->maker);
        if (relay)
            relay->Removed(Listing(*room));
        rooms.erase(room->name);
    }
}

// Runs when a room fills and again when it empties. The second erase finds nothing, and the
// exchange clears `listed`, so the relay hears of it once.
void RoomService::Unlist(Room& room) {
    open.erase(room.order);
    if (relay && std::exchange(room.listed, false))
        relay->Unlisted(Listing(room));
}

// Tells the relay of a room at most once while it is listed. Without a relay `listed` stays false,
// and `OpenRooms` leaves the room out.
void RoomService::List(Room& room) {
    if (!relay || room.everFull || room.listed)
        return;
    room.listed = true;
    relay->Listed(Listing(room));
}

ListedRoom RoomService::Listing(const Room& room) const {
    return {.name = room.name,
            .lobby = room.lobby,
            .build = room.build,
            .maker = room.maker,
            .gameId = room.gameId,
            .props = room.props,
            .lobbyProps = room.lobbyProps};
}

// Registers a link whose connect step is already behind it: build, user id and properties come
// from the caller, and `connected` is set at once. As in `Open`, the outlet must live until the id
// is closed.
RoomService::ConnectionId RoomService::OpenRelayed(RoomOutlet& outlet, std::string player, std::string build,
                                                   std::string userId, Realtime::Properties props) {
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnection++;
    connection->outlet = &outlet;
    connection->player = std::move(player);
    connection->connected = true;
    connection->build = std::move(build);
    connection->userId = std::move(userId);
    connection->props = std::move(props);
    connection->eventTokens = settings.eventBurst;
    connection->refusalTokens = settings.refusalBurst;
    const ConnectionId id = connection->id;
    connections.emplace(id, std::move(connection));
    return id;
}

// Puts a relayed link into the named room if its request still fits. The frame is read and tested
// anew here, because the room may have filled or gone since it was chosen. A false result sends
// the client nothing and leaves answering to the caller.
bool RoomService::JoinRelayed(ConnectionId id, const std::string& roomName, std::string_view frame, TimePoint now) {
    const auto found = connections.find(id);
    const auto room = rooms.find(roomName);
    if (found == connections.end() || room == rooms.end() || draining)
        return false;
    Connection& connection = *found->second;
    Refill(connection, now);
    if (connection.room || connection.refusalTokens < 0 || !IsOpenTo(*room->second, connection))
        return false;
    Realtime::Request request;
    try {
        request = Realtime::Request::Read(Wire::ParseMessage(frame));
    } catch (const Wire::Invalid&) {
        return false;
    }
    Room& target = *room->second;
    if (const auto* join = std::get_if<Realtime::JoinRandomOrCreate>(&request.body)) {
        // Rooms in the empty lobby, such as those made by id, are not open to a relayed search.
        if (target.lobby != join->lobby || target.lobby.empty())
            return false;
        LobbyFilter filter;
        try {
            filter = LobbyFilter::Parse(join->filter);
        } catch (const FilterError&) {
            return false;
        }
        // The room is already picked, so the order of the alternatives no longer counts: any one
        // that matches will do, and an empty filter accepts the room.
        if (!filter.Empty() && std::ranges::none_of(filter.alternatives, [&](const auto& alternative) {
                return LobbyFilter::Matches(alternative, target.props, target.lobbyProps);
            }))
            return false;
    } else if (const auto* byId = std::get_if<Realtime::JoinRandom>(&request.body)) {
        // Goes through the same lookup as a local join, so the rules on invitations and ambiguous
        // ids hold for relayed players too.
        if (RoomOfGame(connection, *byId) != &target)
            return false;
    } else {
        return false;
    }
    Engine::Log::Info("Room service: relayed connection " + std::to_string(id) + " joins room " + roomName);
    Enter(connection, target, request.id);
    return true;
}

std::optional<RoomService::LinkInfo> RoomService::Info(ConnectionId id) const {
    const auto found = connections.find(id);
    if (found == connections.end())
        return std::nullopt;
    const Connection& connection = *found->second;
    return LinkInfo{.player = connection.player,
                    .build = connection.build,
                    .userId = connection.userId,
                    .props = connection.props,
                    .connected = connection.connected,
                    .inRoom = connection.room != nullptr};
}

// The test against `open` comes on top of `IsOpenTo`, which looks only at the room's own state and
// the connection.
bool RoomService::OpenTo(ConnectionId id, const std::string& roomName) const {
    const auto found = connections.find(id);
    const auto room = rooms.find(roomName);
    return found != connections.end() && room != rooms.end() && open.contains(room->second->order) &&
           IsOpenTo(*room->second, *found->second);
}

std::vector<ListedRoom> RoomService::OpenRooms() const {
    std::vector<ListedRoom> listed;
    for (const auto& [order, room] : open) {
        if (room->listed)
            listed.push_back(Listing(*room));
    }
    return listed;
}

// A frame for an id that has closed in the meantime is dropped.
void RoomService::Deliver(ConnectionId id, std::shared_ptr<const std::string> frame) {
    if (const auto found = connections.find(id); found != connections.end())
        found->second->outlet->Send(std::move(frame));
}

void RoomService::Cut(ConnectionId id, std::string_view reason) {
    if (const auto found = connections.find(id); found != connections.end())
        found->second->outlet->Cut(reason);
}

// Replaces the properties outright, with no merging and no notice to a room. A table that breaks
// the limits is ignored and the old one stays.
void RoomService::KeepProps(ConnectionId id, const Realtime::Properties& props) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    try {
        found->second->props = Realtime::ReadProperties(props, "props");
    } catch (const Wire::Invalid&) {
    }
}

// Passes an event to the other members at the price of one token. Less than a whole token is not
// enough: at 0.5 the event is refused, which costs a refusal token as well.
void RoomService::Raise(Connection& connection, const Realtime::RaiseEvent& raise, TimePoint now) {
    if (!connection.room)
        return Refuse(connection, "raiseEvent", Realtime::Code::kNotInRoom, "Not in a room", std::nullopt);
    if (connection.eventTokens < 1)
        return Refuse(connection, "raiseEvent", Realtime::Code::kTooMany, "Too many events", std::nullopt);
    connection.eventTokens -= 1;
    // Where `Referee` returns anything but an empty result, the event is not passed on below,
    // though its token is spent.
    if (!Referee(connection, raise, now).empty())
        return;
    const auto frame =
        Frame({.body = Realtime::Event{.code = raise.code, .sender = connection.actor, .content = raise.content}});
    for (const Member& member : connection.room->members) {
        if (member.connection != &connection)
            member.connection->outlet->Send(frame);
    }
}

}  // namespace Server
