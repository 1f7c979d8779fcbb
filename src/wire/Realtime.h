#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// The room service's messages, one JSON object to a WebSocket text frame. A request names its operation in "op" and
/// may carry an "id" that its answer repeats; what the server sends names its kind in "ev". Each side reads the other's
/// messages with `Read`, which checks every field and throws `Invalid`.
namespace Wire::Realtime {

inline constexpr std::string_view kPath = "/realtime/v1";
inline constexpr std::size_t kMaxFrameBytes = std::size_t{64} << 10;
/// The written size of one property table.
inline constexpr std::size_t kMaxPropertyBytes = std::size_t{8} << 10;
inline constexpr std::size_t kMaxProperties = 32;
inline constexpr std::size_t kMaxFilterBytes = 1024;
inline constexpr int kMaxPlayers = 8;
inline constexpr int kMaxEventCode = 199;
inline constexpr TextRule kAppId{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Token};
inline constexpr TextRule kVersion{.minLength = 1, .maxLength = 32};
inline constexpr TextRule kRegion{.minLength = 1, .maxLength = 16, .letters = TextRule::Letters::LowerKey};
inline constexpr TextRule kBuild{.minLength = 1, .maxLength = 64};
inline constexpr TextRule kRoomName{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Token};
inline constexpr TextRule kLobbyName{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
inline constexpr TextRule kPropertyName{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
/// 128 random bits as 32 hex digits; empty where the room does not publish them.
inline constexpr TextRule kUserId{.minLength = 0, .maxLength = 32, .letters = TextRule::Letters::UpperHex};
inline constexpr TextRule kFilter{.minLength = 0, .maxLength = kMaxFilterBytes};
inline constexpr TextRule kReason{.minLength = 0, .maxLength = 256};

/// A table of named values of any JSON kind. On reading, null deletes a key where the table is merged.
using Properties = Engine::JsonValue;

/// Throws `Invalid` for a table that is no object, has too many or badly named keys, or is too large when written.
Properties ReadProperties(const Engine::JsonValue& value, std::string_view field);

/// The codes of failed requests and of errors.
namespace Code {
inline constexpr int kInvalidRequest = 2000;
inline constexpr int kInvalidFilter = 2001;
inline constexpr int kNoMatchFound = 2002;
inline constexpr int kGameIdAlreadyExists = 2003;
inline constexpr int kNotInRoom = 2004;
inline constexpr int kAlreadyInRoom = 2005;
inline constexpr int kTooMany = 2006;
inline constexpr int kNotConnected = 2007;
inline constexpr int kRefused = 2008;
}  // namespace Code

// Requests of the game.

struct Connect {
    std::string appId;
    std::string appVersion;
    std::string region;
    /// The game's own build: players meet only others of the same build.
    std::string build;
};

struct SetPlayerProps {
    Properties props = Engine::JsonValue::MakeObject();
};

struct RoomOptions {
    std::string name;
    int maxPlayers = 2;
    bool publishUserId = true;
    Properties props = Engine::JsonValue::MakeObject();
    /// The names of the properties that a lobby filter may test.
    std::vector<std::string> lobbyProps;
};

struct JoinRandomOrCreate {
    std::string lobby;
    std::string filter;
    RoomOptions create;
};

struct CreateRoom {
    RoomOptions room;
    Properties playerProps = Engine::JsonValue::MakeObject();
};

struct JoinRandom {
    Properties expectedProps = Engine::JsonValue::MakeObject();
};

struct RaiseEvent {
    int code = 0;
    Engine::JsonValue content;
};

struct Leave {};

using RequestBody =
    std::variant<Connect, SetPlayerProps, JoinRandomOrCreate, CreateRoom, JoinRandom, RaiseEvent, Leave>;

struct Request {
    RequestBody body;
    std::optional<std::int64_t> id;

    static Request Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
    /// The name of the operation, for logs and errors.
    std::string_view Op() const;
};

// Messages of the server.

struct Player {
    int actor = 0;
    std::string userId;
    Properties props = Engine::JsonValue::MakeObject();
};

struct Room {
    std::string name;
    int maxPlayers = 0;
    Properties props = Engine::JsonValue::MakeObject();
    std::vector<Player> players;
};

struct Connected {
    std::string userId;
};

struct Disconnected {
    std::string cause;
};

struct CreatedRoom {};

struct JoinedRoom {
    Room room;
    /// The actor number of the one who joined.
    int actor = 0;
};

/// A failed join-random or join-random-or-create.
struct JoinRandomFailed {
    int code = 0;
    std::string message;
};

struct CreateRoomFailed {
    int code = 0;
    std::string message;
};

struct Event {
    int code = 0;
    /// The actor number of the sender, stamped by the server: the one thing about the sender that can be trusted.
    int sender = 0;
    Engine::JsonValue content;
};

struct LeftRoom {};

struct PlayerEntered {
    Player player;
};

struct PlayerLeft {
    int actor = 0;
    std::string userId;
};

struct PlayerPropsChanged {
    int actor = 0;
    Properties props = Engine::JsonValue::MakeObject();
};

struct Error {
    std::string op;
    int code = 0;
    std::string message;
};

using AnswerBody = std::variant<Connected, Disconnected, CreatedRoom, JoinedRoom, JoinRandomFailed, CreateRoomFailed,
                                Event, LeftRoom, PlayerEntered, PlayerLeft, PlayerPropsChanged, Error>;

struct Answer {
    AnswerBody body;
    std::optional<std::int64_t> id;

    static Answer Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
    std::string_view Ev() const;
};

}  // namespace Wire::Realtime
