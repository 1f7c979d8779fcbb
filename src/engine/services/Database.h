#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace Engine {

/// Which children of a path a read or a listener takes, and in what order. Values order null, false, true, numbers,
/// texts, then objects, ties by key; a child that lacks the ordering child counts as null.
struct DatabaseQuery {
    enum class Order { Child, Value, Key };
    Order orderBy = Order::Key;
    /// The child whose value orders, for `Order::Child`, such as "score" or "info/rank".
    std::string child;
    std::optional<JsonValue> startAt;
    std::optional<JsonValue> endAt;
    std::optional<JsonValue> equalTo;
    /// At most 1,000; one of the two at most.
    std::optional<std::int64_t> limitToFirst;
    std::optional<std::int64_t> limitToLast;

    static DatabaseQuery ByChild(std::string child) { return {.orderBy = Order::Child, .child = std::move(child)}; }
    static DatabaseQuery ByValue() { return {.orderBy = Order::Value}; }
    static DatabaseQuery ByKey() { return {.orderBy = Order::Key}; }
};

/// What a path or a query holds at one moment.
struct DatabaseSnapshot {
    /// The path's last key; empty for the root.
    std::string key;
    /// Null where nothing is there. For a query, an object of the children it took.
    JsonValue value;
    /// The value's children in their order: the query's, or that of the keys.
    std::vector<std::pair<std::string, JsonValue>> children;

    bool Exists() const { return !value.IsNull(); }
};

/// How a request ended. `error` is empty when it was done.
struct DatabaseResult {
    std::string error;
    /// The refusal's code where the service refused; 0 where the link failed or was not up.
    int code = 0;
    DatabaseSnapshot snapshot;
    /// For a sign-in.
    std::string uid;

    bool Faulted() const { return !error.empty(); }
};

using DatabaseDone = std::function<void(const DatabaseResult&)>;

/// The game's link to the realtime database: one tree of values under paths such as "lobby/rooms/abc". Requests may be
/// made from the main thread at any time and go out in the order made, queued while the link is coming up; a request
/// made while offline, or one still unanswered when the link drops, ends faulted. Every answer and every listener's
/// value waits for `Service`, which hands them over on the calling thread in the order they came: a write's changes
/// reach the listeners before the write's own answer.
class DatabaseService {
public:
    using ListenerId = std::int64_t;

    virtual ~DatabaseService() = default;

    /// Opens the link, and signs in again and listens again where that was done before it dropped.
    virtual void GoOnline() = 0;
    /// Closes the link: on-disconnect writes run on the service.
    virtual void GoOffline() = 0;
    virtual bool IsOnline() const = 0;

    /// Signs in with this installation's own anonymous account, as the same uid every time.
    virtual void SignInAnonymously(DatabaseDone done) = 0;
    /// Empty until signed in.
    virtual std::string Uid() const = 0;

    virtual void Get(const std::string& path, const std::optional<DatabaseQuery>& query, DatabaseDone done) = 0;
    /// Writes `value` over what is at the path; null removes it. `ServerTimestamp()` anywhere in it becomes the
    /// service's time.
    virtual void Set(const std::string& path, const JsonValue& value, DatabaseDone done) = 0;
    virtual void Remove(const std::string& path, DatabaseDone done) = 0;

    /// `changed` hears the current value at once, then every change at or below the path, until `Unlisten`.
    virtual ListenerId Listen(const std::string& path, const std::optional<DatabaseQuery>& query,
                              std::function<void(const DatabaseSnapshot&)> changed) = 0;
    virtual void Unlisten(ListenerId id) = 0;

    /// Writes that the service makes when this link is gone, by a close, a drop or silence.
    virtual void OnDisconnectSet(const std::string& path, const JsonValue& value, DatabaseDone done) = 0;
    virtual void OnDisconnectRemove(const std::string& path, DatabaseDone done) = 0;
    /// Cancels those at or below the path.
    virtual void CancelOnDisconnect(const std::string& path, DatabaseDone done) = 0;

    /// Hands over what came since the last call.
    virtual void Service() = 0;

    /// The placeholder that the service replaces by its time in milliseconds.
    static JsonValue ServerTimestamp() { return JsonValue::MakeObject({{".sv", "timestamp"}}); }
};

}  // namespace Engine
