/*
 * Carries the room service's messages between JSON objects and typed structs, in both directions.
 * `Read` takes the tag ("op" of a request, "ev" of an answer), then fills the one variant
 * alternative that belongs to it, with helpers for the tables, rooms and players that lie deeper.
 * `Write` goes the other way by visiting the variant, and takes the tag from `Op` or `Ev`. A kind
 * is thus spelled in two places that have to agree: the chain of comparisons in `Read` and the
 * visitor behind the tag. Input that breaks a rule ends in `Invalid` with a dotted path, such as
 * "message.room.players".
 */
#include "wire/Realtime.h"
#include "engine/base/Overloaded.h"

namespace Wire::Realtime {

using Engine::JsonValue;

namespace {

using Engine::Overloaded;

JsonValue Texts(const std::vector<std::string>& texts) {
    return JsonValue::MakeArray(JsonValue::Items(texts.begin(), texts.end()));
}

// A missing table reads as an empty object, so callers need no case for it. A present one is held
// to all of `ReadProperties`, under the joined path: "message.room" and "props" give
// "message.room.props".
Properties OptionalProperties(const Fields& fields, std::string_view name, std::string_view where) {
    if (!fields.Has(name))
        return JsonValue::MakeObject();
    return ReadProperties(fields.Any(name), std::string(where) + "." + std::string(name));
}

// Serves two layouts: "joinRandomOrCreate" nests the options under "create", while "createRoom"
// has them at the top of the message. `where` keeps the error paths right for both.
RoomOptions ReadRoomOptions(const JsonValue& value, std::string_view where) {
    const Fields fields(value, where);
    RoomOptions options;
    // A missing name becomes the empty string, which stands for "no name given" from here on.
    // `WriteRoomOptions` turns it back into a missing key.
    options.name = fields.OptionalText("name", kRoomName).value_or("");
    options.maxPlayers = static_cast<int>(fields.Whole("maxPlayers", 1, kMaxPlayers));
    // Missing means false here, while a `RoomOptions` built in code starts at true. The writer
    // puts the flag into each message, so a round trip keeps its value.
    options.publishUserId = fields.Flag("publishUserId", false);
    options.props = OptionalProperties(fields, "props", where);
    // At most 32 names, each under the same rule as a property's key. They are not compared with
    // the keys in `props`, so a name without a property passes.
    if (fields.Has("lobbyProps"))
        options.lobbyProps = fields.Texts("lobbyProps", kMaxProperties, kPropertyName);
    return options;
}

JsonValue WriteRoomOptions(const RoomOptions& options) {
    JsonValue value = JsonValue::MakeObject();
    // `kRoomName` asks for at least one character, so an empty name has to be left out rather than
    // written.
    if (!options.name.empty())
        value.Set("name", options.name);
    value.Set("maxPlayers", options.maxPlayers);
    value.Set("publishUserId", options.publishUserId);
    value.Set("props", options.props);
    value.Set("lobbyProps", Texts(options.lobbyProps));
    return value;
}

Player ReadPlayer(const JsonValue& value, std::string_view where) {
    const Fields fields(value, where);
    // Actor numbers on the wire start at 1, which leaves the struct's default of 0 to mean that
    // none was read. The upper bound makes the cast to int lossless.
    return {.actor = static_cast<int>(fields.Whole("actor", 1, INT32_MAX)),
            .userId = fields.Text("userId", kUserId),
            .props = OptionalProperties(fields, "props", where)};
}

JsonValue WritePlayer(const Player& player) {
    return JsonValue::MakeObject({{"actor", player.actor}, {"userId", player.userId}, {"props", player.props}});
}

// Reads the room's own fields before its players, because the limit on the list comes from the
// `maxPlayers` just read. An empty list passes, and equal actor numbers are not looked for.
Room ReadRoom(const JsonValue& value) {
    const Fields fields(value, "message.room");
    Room room{.name = fields.Text("name", kRoomName),
              .maxPlayers = static_cast<int>(fields.Whole("maxPlayers", 1, kMaxPlayers)),
              .props = OptionalProperties(fields, "props", "message.room"),
              .players = {}};
    // `Any` fetches the member whatever its kind, so the array check has to come before `AsArray`.
    const JsonValue& players = fields.Any("players");
    if (!players.IsArray())
        throw Invalid("message.room.players", "not an array");
    // The room's own limit counts, not just `kMaxPlayers`: with maxPlayers 2, a third entry is
    // refused before any entry is read. The cast is harmless since the value is already between 1
    // and 8.
    if (players.AsArray().size() > static_cast<std::size_t>(room.maxPlayers))
        throw Invalid("message.room.players", "too many entries");
    // The entries share one path without an index, so an error tells which field was wrong but not
    // whose.
    for (const JsonValue& player : players.AsArray())
        room.players.push_back(ReadPlayer(player, "message.room.players"));
    return room;
}

JsonValue WriteRoom(const Room& room) {
    JsonValue players = JsonValue::MakeArray();
    for (const Player& player : room.players)
        players.Push(WritePlayer(player));
    return JsonValue::MakeObject(
        {{"name", room.name}, {"maxPlayers", room.maxPlayers}, {"props", room.props}, {"players", std::move(players)}});
}

}  // namespace

Properties ReadProperties(const JsonValue& value, std::string_view field) {
    // Not used again below: constructing it is what refuses a value that is no object, and so it
    // has to stay ahead of the `AsObject` calls.
    const Fields fields(value, field);
    // 32 entries pass and 33 do not.
    if (value.AsObject().size() > kMaxProperties)
        throw Invalid(field, "too many entries");
    // Looks at the keys of this table alone; keys of objects nested in its values are not checked.
    for (const auto& [key, member] : value.AsObject())
        Check(field, key, kPropertyName);
    // The limit of 8192 bytes applies to the whole table as JSON text, nested values and
    // punctuation included; exactly 8192 still passes. Dumping comes last, after the cheaper
    // checks.
    if (value.Dump().size() > kMaxPropertyBytes)
        throw Invalid(field, "too large");
    return value;
}

Request Request::Read(const JsonValue& message) {
    const Fields fields(message);
    const std::string op = fields.Text("op", {.minLength = 1, .maxLength = 32, .letters = TextRule::Letters::Key});
    // `Leave` is a placeholder until the operation is known; an unknown one throws at the end of
    // the chain, so the placeholder cannot be taken for a request. The id is read here once for
    // all operations.
    Request request{.body = Leave{}, .id = fields.RequestId()};
    if (op == "connect") {
        request.body = Connect{.appId = fields.Text("appId", kAppId),
                               .appVersion = fields.Text("appVersion", kVersion),
                               .region = fields.Text("region", kRegion),
                               .build = fields.OptionalText("build", kBuild).value_or("")};
    } else if (op == "setPlayerProps") {
        request.body = SetPlayerProps{.props = ReadProperties(fields.Any("props"), "message.props")};
    } else if (op == "joinRandomOrCreate") {
        const Fields lobby(fields.Object("lobby"), "message.lobby");
        // The type is checked and then dropped, as the struct has no field for it; `Write` puts
        // the constant "sql" back.
        if (lobby.Text("type", {.minLength = 1, .maxLength = 16}) != "sql")
            throw Invalid("message.lobby.type", "not sql");
        // The filter is held to its length but not parsed here. A missing one becomes empty, which
        // `kFilter` also allows on the wire, so `Write` need not leave it out.
        request.body = JoinRandomOrCreate{.lobby = lobby.Text("name", kLobbyName),
                                          .filter = fields.OptionalText("filter", kFilter).value_or(""),
                                          .create = ReadRoomOptions(fields.Object("create"), "message.create")};
    } else if (op == "createRoom") {
        // The whole message is handed over, since the room's options and "playerProps" lie side by
        // side in it.
        request.body = CreateRoom{.room = ReadRoomOptions(message, "message"),
                                  .playerProps = OptionalProperties(fields, "playerProps", "message")};
    } else if (op == "joinRandom") {
        request.body =
            JoinRandom{.expectedProps = ReadProperties(fields.Any("expectedProps"), "message.expectedProps")};
    } else if (op == "raiseEvent") {
        // Codes run from 0 to 199. Content may be of any kind, and a missing one becomes a default
        // `JsonValue`.
        request.body = RaiseEvent{.code = static_cast<int>(fields.Whole("code", 0, kMaxEventCode)),
                                  .content = fields.Has("content") ? fields.Any("content") : JsonValue()};
    } else if (op == "leave") {
        // The body already holds this, but the branch is needed to keep "leave" from falling
        // through to the throw.
        request.body = Leave{};
    } else {
        throw Invalid("message.op", "not an operation of the room service");
    }
    return request;
}

// The visitor has no catch-all, so a new alternative in `RequestBody` does not compile until it is
// named here. Nothing checks `Read` that way: its chain needs the same name by hand. The views
// point to string literals and stay valid after the request is gone.
std::string_view Request::Op() const {
    return std::visit(Overloaded{
                          [](const Connect&) { return "connect"; },
                          [](const SetPlayerProps&) { return "setPlayerProps"; },
                          [](const JoinRandomOrCreate&) { return "joinRandomOrCreate"; },
                          [](const CreateRoom&) { return "createRoom"; },
                          [](const JoinRandom&) { return "joinRandom"; },
                          [](const RaiseEvent&) { return "raiseEvent"; },
                          [](const Leave&) { return "leave"; },
                      },
                      body);
}

// Builds the body's fields as an object of their own, then copies them in beside the tag and the
// id. A `Leave` with id 7 comes out as {"op": "leave", "id": 7}.
JsonValue Request::Write() const {
    JsonValue message = std::visit(
        Overloaded{
            [](const Connect& connect) {
                JsonValue value = JsonValue::MakeObject(
                    {{"appId", connect.appId}, {"appVersion", connect.appVersion}, {"region", connect.region}});
                // Left out when empty, because `kBuild` asks for at least one character on
                // reading.
                if (!connect.build.empty())
                    value.Set("build", connect.build);
                return value;
            },
            [](const SetPlayerProps& set) {
                return JsonValue::MakeObject({{"props", set.props}});
            },
            [](const JoinRandomOrCreate& join) {
                return JsonValue::MakeObject({{"lobby", JsonValue::MakeObject({{"name", join.lobby}, {"type", "sql"}})},
                                              {"filter", join.filter},
                                              {"create", WriteRoomOptions(join.create)}});
            },
            [](const CreateRoom& create) {
                // The player's properties join the room's options in one flat object, the layout
                // that `Read` expects of "createRoom".
                JsonValue value = WriteRoomOptions(create.room);
                value.Set("playerProps", create.playerProps);
                return value;
            },
            [](const JoinRandom& join) {
                return JsonValue::MakeObject({{"expectedProps", join.expectedProps}});
            },
            [](const RaiseEvent& raise) {
                return JsonValue::MakeObject({{"code", raise.code}, {"content", raise.content}});
            },
            [](const Leave&) { return JsonValue::MakeObject(); },
        },
        body);
    JsonValue framed = JsonValue::MakeObject({{"op", Op()}});
    if (id)
        framed.Set("id", *id);
    // Body fields share the object with "op" and "id", so no body may use those two keys for
    // itself.
    for (const auto& [key, value] : message.AsObject())
        framed.Set(key, value);
    return framed;
}

Answer Answer::Read(const JsonValue& message) {
    const Fields fields(message);
    const std::string ev = fields.Text("ev", {.minLength = 1, .maxLength = 32, .letters = TextRule::Letters::Key});
    // `LeftRoom` is the placeholder here, as `Leave` is in `Request::Read`, and an unknown "ev"
    // throws before it could be returned.
    Answer answer{.body = LeftRoom{}, .id = fields.RequestId()};
    if (ev == "connected") {
        answer.body = Connected{.userId = fields.Text("userId", kUserId)};
    } else if (ev == "disconnected") {
        answer.body = Disconnected{.cause = fields.Text("cause", kReason)};
    } else if (ev == "createdRoom") {
        answer.body = CreatedRoom{};
    } else if (ev == "joinedRoom") {
        // The joining actor's number is checked for its range but not looked up among the room's
        // players.
        answer.body = JoinedRoom{.room = ReadRoom(fields.Object("room")),
                                 .actor = static_cast<int>(fields.Whole("actor", 1, INT32_MAX))};
    } else if (ev == "joinRandomFailed") {
        answer.body = JoinRandomFailed{.code = fields.Code(), .message = fields.Text("message", kReason)};
    } else if (ev == "createRoomFailed") {
        answer.body = CreateRoomFailed{.code = fields.Code(), .message = fields.Text("message", kReason)};
    } else if (ev == "event") {
        answer.body = Event{.code = static_cast<int>(fields.Whole("code", 0, kMaxEventCode)),
                            .sender = static_cast<int>(fields.Whole("sender", 1, INT32_MAX)),
                            .content = fields.Has("content") ? fields.Any("content") : JsonValue()};
    } else if (ev == "leftRoom") {
        answer.body = LeftRoom{};
    } else if (ev == "playerEntered") {
        answer.body = PlayerEntered{.player = ReadPlayer(fields.Object("player"), "message.player")};
    } else if (ev == "playerLeft") {
        answer.body = PlayerLeft{.actor = static_cast<int>(fields.Whole("actor", 1, INT32_MAX)),
                                 .userId = fields.Text("userId", kUserId)};
    } else if (ev == "playerPropsChanged") {
        answer.body = PlayerPropsChanged{.actor = static_cast<int>(fields.Whole("actor", 1, INT32_MAX)),
                                         .props = ReadProperties(fields.Any("props"), "message.props")};
    } else if (ev == "error") {
        // The operation is kept as plain text of up to 32 characters and is not compared with the
        // known names.
        answer.body = Error{.op = fields.Text("op", {.maxLength = 32}),
                            .code = fields.Code(),
                            .message = fields.Text("message", kReason)};
    } else {
        throw Invalid("message.ev", "not a message of the room service");
    }
    return answer;
}

// As with `Request::Op`, the compiler demands a name for each alternative, but the chain in
// `Answer::Read` has to be kept in step by hand.
std::string_view Answer::Ev() const {
    return std::visit(Overloaded{
                          [](const Connected&) { return "connected"; },
                          [](const Disconnected&) { return "disconnected"; },
                          [](const CreatedRoom&) { return "createdRoom"; },
                          [](const JoinedRoom&) { return "joinedRoom"; },
                          [](const JoinRandomFailed&) { return "joinRandomFailed"; },
                          [](const CreateRoomFailed&) { return "createRoomFailed"; },
                          [](const Event&) { return "event"; },
                          [](const LeftRoom&) { return "leftRoom"; },
                          [](const PlayerEntered&) { return "playerEntered"; },
                          [](const PlayerLeft&) { return "playerLeft"; },
                          [](const PlayerPropsChanged&) { return "playerPropsChanged"; },
                          [](const Error&) { return "error"; },
                      },
                      body);
}

JsonValue Answer::Write() const {
    JsonValue framed = JsonValue::MakeObject({{"ev", Ev()}});
    if (id)
        framed.Set("id", *id);
    // Each visitor writes straight into the framed object. Kinds without fields still need their
    // empty visitor, since the visit has to cover the whole variant.
    std::visit(Overloaded{
                   [&](const Connected& connected) { framed.Set("userId", connected.userId); },
                   [&](const Disconnected& disconnected) { framed.Set("cause", disconnected.cause); },
                   [&](const CreatedRoom&) {},
                   [&](const JoinedRoom& joined) {
                       framed.Set("room", WriteRoom(joined.room));
                       framed.Set("actor", joined.actor);
                   },
                   [&](const JoinRandomFailed& failed) {
                       framed.Set("code", failed.code);
                       framed.Set("message", failed.message);
                   },
                   [&](const CreateRoomFailed& failed) {
                       framed.Set("code", failed.code);
                       framed.Set("message", failed.message);
                   },
                   [&](const Event& event) {
                       framed.Set("code", event.code);
                       framed.Set("sender", event.sender);
                       framed.Set("content", event.content);
                   },
                   [&](const LeftRoom&) {},
                   [&](const PlayerEntered& entered) { framed.Set("player", WritePlayer(entered.player)); },
                   [&](const PlayerLeft& left) {
                       framed.Set("actor", left.actor);
                       framed.Set("userId", left.userId);
                   },
                   [&](const PlayerPropsChanged& changed) {
                       framed.Set("actor", changed.actor);
                       framed.Set("props", changed.props);
                   },
                   [&](const Error& error) {
                       // In an answer "op" is plain data, the operation that the error is about;
                       // the kind of message stands in "ev".
                       framed.Set("op", error.op);
                       framed.Set("code", error.code);
                       framed.Set("message", error.message);
                   },
               },
               body);
    return framed;
}

}  // namespace Wire::Realtime
