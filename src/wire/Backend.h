#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// The backend's messages: logging a device in, the title's data, the player's own data, the server's functions and
/// the player's events. Each is read with `Read`, which checks every field and throws `Invalid`, and written with
/// `Write`. The game and the server read each other's messages with the same checks.
namespace Wire::Backend {

inline constexpr TextRule kDeviceId{.minLength = 16, .maxLength = 128, .letters = TextRule::Letters::Token};
inline constexpr TextRule kPlayerId{.minLength = 16, .maxLength = 16, .letters = TextRule::Letters::UpperHex};
inline constexpr TextRule kToken{.minLength = 43, .maxLength = 43, .letters = TextRule::Letters::Token};
inline constexpr TextRule kDataKey{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
inline constexpr TextRule kDataValue{.minLength = 0, .maxLength = std::size_t{2} << 20};
inline constexpr TextRule kEventName{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::LowerKey};
inline constexpr TextRule kFunctionName{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
inline constexpr std::size_t kMaxKeys = 64;
inline constexpr std::size_t kMaxEventBody = std::size_t{8} << 10;
inline constexpr std::size_t kMaxUsernameUnits = 32;
inline constexpr std::size_t kMaxUsernameBytes = 128;

enum class Permission { Private, Public };

/// Logs a device in by its key, or by an id of the game's own choosing; one of the two. Makes the account on first
/// use where asked to.
struct LoginRequest {
    std::string deviceId;
    std::string customId;
    bool createAccount = true;
    bool wantUserData = true;

    static LoginRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct UserDataRecord {
    std::string value;
    Permission permission = Permission::Private;
};

struct LoginReply {
    std::string playerId;
    /// The bearer of every later request. It is a secret: nothing logs it.
    std::string token;
    bool newlyCreated = false;
    std::map<std::string, UserDataRecord> userData;

    static LoginReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// Asks for the values of some keys of the title's data; a key that has none is left out of the reply.
struct TitleDataRequest {
    std::vector<std::string> keys;

    static TitleDataRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct TitleDataReply {
    std::map<std::string, std::string> data;

    static TitleDataReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// Writes some keys of the caller's own data. A key without a value keeps its place with an empty text.
struct UserDataUpdate {
    std::map<std::string, std::optional<std::string>> data;
    std::optional<Permission> permission;

    static UserDataUpdate Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct UserDataUpdateReply {
    std::int64_t dataVersion = 0;

    static UserDataUpdateReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// Asks for another player's public data.
struct UserDataGet {
    std::string playerId;
    std::vector<std::string> keys;

    static UserDataGet Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct UserDataGetReply {
    std::map<std::string, std::string> data;

    static UserDataGetReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// Runs one of the server's own functions.
struct CloudScriptRequest {
    std::string functionName;

    static CloudScriptRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct ServerTimeReply {
    /// Milliseconds since 1970 began, UTC.
    std::int64_t result = 0;

    static ServerTimeReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// Whether a username is free for the caller. The name must keep the rules of `CheckUsername`.
struct UsernameCheck {
    std::string username;

    static UsernameCheck Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct UsernameCheckReply {
    bool available = false;

    static UsernameCheckReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// The rules of every stored username: 1 to 32 characters in UTF-16 units, no control character, and no "<" or ">",
/// which rich text would read as markup. Throws `Invalid` naming `field`.
void CheckUsername(const std::string& username, std::string_view field = "username");

/// One event of the player's, with a small object of facts.
struct PlayerEvent {
    std::string eventName;
    Engine::JsonValue body = Engine::JsonValue::MakeObject();

    static PlayerEvent Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// The reason of a refusal with `Code::kServerKeeps` of a write of a key that the server keeps, such as the duel rank:
/// "KEY is the server's, which holds VALUE", one for each key that differed, joined by "; ".
std::string KeptValueText(std::string_view key, std::int64_t held);
/// The values that such a reason names, by key; those of the keys in it that do not read are left out.
std::map<std::string, std::int64_t> ReadKeptValues(std::string_view reason);

/// Every refusal: a number for programs and a short reason for people. It never holds a stack, SQL or a secret.
struct ErrorReply {
    int code = 0;
    std::string error;

    static ErrorReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// The codes of `ErrorReply`.
namespace Code {
inline constexpr int kInvalidRequest = 1000;
inline constexpr int kNotLoggedIn = 1001;
inline constexpr int kNotFound = 1002;
inline constexpr int kTooLarge = 1003;
inline constexpr int kTooMany = 1004;
inline constexpr int kInternal = 1005;
/// The player asked for is not known.
inline constexpr int kUserNotValid = 1030;
/// The request gives a value that the server keeps for itself, and that differs from the one it holds.
inline constexpr int kServerKeeps = 1040;
}  // namespace Code

}  // namespace Wire::Backend
