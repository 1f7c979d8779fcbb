#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// The realtime database's messages, one JSON object to a WebSocket text frame, in the shape of the room service's: a
/// request names its operation in "op" and may carry an "id" that its answer repeats; what the server sends names its
/// kind in "ev". Paths and queries are checked here, before either side uses them.
namespace Wire::Database {

inline constexpr std::string_view kPath = "/database/v1";
inline constexpr std::size_t kMaxFrameBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxSegmentBytes = 768;
inline constexpr std::size_t kMaxDepth = 32;
inline constexpr std::int64_t kMaxLimit = 1000;
inline constexpr std::int64_t kMaxListenerId = (std::int64_t{1} << 53) - 1;
inline constexpr TextRule kDeviceKey{.minLength = 32, .maxLength = 128, .letters = TextRule::Letters::Token};
/// The placeholder that the server replaces by its time in milliseconds, wherever it stands in a written value.
inline constexpr std::string_view kServerValue = ".sv";
inline constexpr std::string_view kTimestamp = "timestamp";

namespace Code {
inline constexpr int kInvalidRequest = 3000;
inline constexpr int kPermissionDenied = 3001;
inline constexpr int kNotSignedIn = 3002;
inline constexpr int kUnavailable = 3003;
inline constexpr int kTooMany = 3004;
}  // namespace Code

/// A path's segments, each checked: non-empty, at most 768 bytes, printable, and none of ". $ # [ ] /".
using Path = std::vector<std::string>;

/// Reads "a/b/c" (no leading or trailing slash, at most 32 segments; "" is the root). Throws `Invalid`.
Path ReadPath(std::string_view text, std::string_view field = "path");
std::string WritePath(const Path& path);

/// The order of values in a query: null, false, true, numbers, texts, then objects, which tie with each other. Gives
/// -1, 0 or 1.
int CompareValues(const Engine::JsonValue& a, const Engine::JsonValue& b);
/// Throws `Invalid` for a key that may not be a segment.
void CheckSegment(std::string_view field, std::string_view segment);
/// Whether `inner` is `outer` or lies below it.
bool IsAtOrBelow(const Path& inner, const Path& outer);

struct Query {
    enum class Order { Child, Value, Key };
    Order orderBy = Order::Key;
    /// The child whose value orders, for `Order::Child`; a path of its own.
    Path child;
    std::optional<Engine::JsonValue> startAt;
    std::optional<Engine::JsonValue> endAt;
    std::optional<Engine::JsonValue> equalTo;
    std::optional<std::int64_t> limitToFirst;
    std::optional<std::int64_t> limitToLast;

    /// Throws `Invalid` for an unknown order, a bound that is no plain value, a key bound that is no text, a limit out
    /// of 1 to 1,000, or both limits at once.
    static Query Read(const Engine::JsonValue& value);
    Engine::JsonValue Write() const;
};

// Requests of the game.

struct SignInAnonymously {
    std::string deviceKey;
};
struct Get {
    Path path;
    std::optional<Query> query;
};
struct Set {
    Path path;
    Engine::JsonValue value;
};
struct Remove {
    Path path;
};
struct Listen {
    std::int64_t lid = 0;
    Path path;
    std::optional<Query> query;
};
struct Unlisten {
    std::int64_t lid = 0;
};
struct OnDisconnect {
    bool remove = false;
    Path path;
    Engine::JsonValue value;
};
struct CancelOnDisconnect {
    Path path;
};

using RequestBody =
    std::variant<SignInAnonymously, Get, Set, Remove, Listen, Unlisten, OnDisconnect, CancelOnDisconnect>;

struct Request {
    RequestBody body;
    std::optional<std::int64_t> id;

    /// Throws `Invalid` for a message that does not read, names no known operation or carries a bad path or query.
    static Request Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
    std::string_view Op() const;
};

// Messages of the server.

struct SignedIn {
    std::string uid;
};
/// A write, removal, listen, unlisten or on-disconnect request done.
struct Ok {};
/// A read's answer when it carries the request's id, or a listener's value when it carries its `lid`.
struct Value {
    std::optional<std::int64_t> lid;
    /// Without a query, the value at the path, null where there is none.
    Engine::JsonValue value;
    /// With a query, its children as [key, value] in the query's order.
    std::optional<std::vector<std::pair<std::string, Engine::JsonValue>>> children;
};
struct Error {
    std::string op;
    int code = 0;
    std::string message;
};

using AnswerBody = std::variant<SignedIn, Ok, Value, Error>;

struct Answer {
    AnswerBody body;
    std::optional<std::int64_t> id;

    /// Throws `Invalid` for a message that does not read, names no known kind or carries a child key that may not be
    /// a segment.
    static Answer Read(const Engine::JsonValue& message);
};

/// Throws `Invalid` for a written value with a key that may not be a segment, or that nests below `kMaxDepth` from
/// `depth`.
void CheckValue(const Engine::JsonValue& value, std::size_t depth);

}  // namespace Wire::Database
