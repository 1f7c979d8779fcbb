#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Database.h"
#include "engine/storage/JsonValue.h"
#include "foundation/core/Promise.h"
#include "online/plexo/SelfSerializer.h"

/// The fixed paths of the package's data, below `reference`.
class DatabaseReference {
public:
    /// The path that every other starts from; empty for the database's root. Whoever starts the database parts sets it.
    static std::string& Reference();

    static std::string Players() { return Child("players"); }
    static std::string PlayersDeprecated() { return Child("players-deprecated"); }
    static std::string ServerState() { return Child("server-state"); }
    static std::string Games() { return Child("games"); }
    static std::string Version() { return Child("version"); }
    static std::string Lobby() { return Child("lobby"); }
    static std::string Rooms() { return ChildOf(Lobby(), "rooms"); }
    static std::string RoomInfo() { return ChildOf(Lobby(), "roomInfo"); }
    static std::string Leaderboards() { return Child("leaderboards"); }

    /// `path` then `key`, as the database writes paths.
    static std::string ChildOf(const std::string& path, const std::string& key);

private:
    static std::string Child(const std::string& key) { return ChildOf(Reference(), key); }
};

/// A dictionary of texts to values, as a read gives one.
struct Dictionary {
    Engine::JsonValue entries = Engine::JsonValue::MakeObject();
};

/// A path, with the query that narrows its children where there is one.
struct DatabaseQueryOf {
    std::string path;
    std::optional<Engine::DatabaseQuery> query;
};

/// How a value read from the database is taken as a `T`, and the name of `T` in what the helpers log.
template <class T>
struct DatabaseValue;

template <>
struct DatabaseValue<Engine::JsonValue> {
    static constexpr const char* kName = "Object";
    static std::optional<Engine::JsonValue> From(const Engine::JsonValue& value) { return value; }
};
template <>
struct DatabaseValue<std::int64_t> {
    static constexpr const char* kName = "Int64";
    static std::optional<std::int64_t> From(const Engine::JsonValue& value) {
        if (value.GetKind() != Engine::JsonValue::Kind::Int)
            return std::nullopt;
        return value.AsInt();
    }
};
template <>
struct DatabaseValue<double> {
    static constexpr const char* kName = "Double";
    static std::optional<double> From(const Engine::JsonValue& value) {
        if (value.GetKind() != Engine::JsonValue::Kind::Int && value.GetKind() != Engine::JsonValue::Kind::Double)
            return std::nullopt;
        return value.AsDouble();
    }
};
template <>
struct DatabaseValue<bool> {
    static constexpr const char* kName = "Boolean";
    static std::optional<bool> From(const Engine::JsonValue& value) {
        if (value.GetKind() != Engine::JsonValue::Kind::Bool)
            return std::nullopt;
        return value.AsBool();
    }
};
template <>
struct DatabaseValue<std::string> {
    static constexpr const char* kName = "String";
    static std::optional<std::string> From(const Engine::JsonValue& value) {
        if (!value.IsText())
            return std::nullopt;
        return value.AsText();
    }
};
template <>
struct DatabaseValue<Dictionary> {
    static constexpr const char* kName = "Dictionary";
    static std::optional<Dictionary> From(const Engine::JsonValue& value) {
        if (!value.IsObject())
            return std::nullopt;
        return Dictionary{.entries = value};
    }
};

/// Turns the database's one-shot reads, writes and removals into promises, which complete or fail on the main thread.
/// A faulted request fails with "NO_CONNECTION"; a value of the wrong kind with "INVALID_RESPONSE_TYPE".
class DatabaseExtensions {
public:
    /// The game's database client, which then hands its answers over every frame. Throws where there is none.
    static Engine::DatabaseService& Database();

    /// Reads the query's value once. None where nothing is there; for a 64-bit integer, that fails as a wrong kind.
    template <class T>
    static Core::Net::Promise<std::optional<T>> Get(const DatabaseQueryOf& query) {
        Core::Net::Promise<std::optional<T>> promise;
        Read(
            query, DatabaseValue<T>::kName,
            [promise](const Engine::DatabaseResult& result) {
                const Engine::DatabaseSnapshot& snapshot = result.snapshot;
                if (!snapshot.Exists()) {
                    if constexpr (std::is_same_v<T, std::int64_t>)
                        return WrongType(promise, snapshot, DatabaseValue<T>::kName);
                    return promise.Call(std::nullopt);
                }
                std::optional<T> value = DatabaseValue<T>::From(snapshot.value);
                if (!value)
                    return WrongType(promise, snapshot, DatabaseValue<T>::kName);
                promise.Call(std::move(value));
            },
            promise);
        return promise;
    }
    static Core::Net::Promise<std::optional<Engine::JsonValue>> Get(const DatabaseQueryOf& query) {
        return Get<Engine::JsonValue>(query);
    }
    /// The read's whole result, for those that keep its children's order.
    static Core::Net::Promise<Engine::DatabaseSnapshot> GetSnapshot(const DatabaseQueryOf& query);

    static Core::Net::Promise<> Set(const std::string& reference, const Engine::JsonValue& value);
    static Core::Net::Promise<> Remove(const std::string& reference);

private:
    static void Read(const DatabaseQueryOf& query, const char* typeName, Engine::DatabaseDone done,
                     const Core::Net::Handler& failures);
    static void WrongType(const Core::Net::Handler& promise, const Engine::DatabaseSnapshot& snapshot,
                          const char* typeName);
};

namespace Plexo {

/// The base of the records that a leaderboard keeps: `Id` is the record's path key, never one of its fields.
class Entry : public SelfSerializer {
public:
    std::string Id;
};

}  // namespace Plexo

/// One child of a read, as a key and its value.
struct Pair {
    std::string Key;
    Engine::JsonValue Value;

    std::string ToString() const;
};

struct Pair_Extensions {
    /// One pair for each child, in the children's order.
    static std::vector<Pair> Get(const Engine::DatabaseSnapshot& snapshots);
    /// A later pair with the same key replaces an earlier one.
    static std::map<std::string, Engine::JsonValue> ToDict(const std::vector<Pair>& pairs);
};

struct Args {
    /// The database's server-timestamp placeholder.
    static Engine::JsonValue Timestamp() { return Engine::DatabaseService::ServerTimestamp(); }
    static Engine::JsonValue Set(const std::string& key, const Engine::JsonValue& value) {
        return Engine::JsonValue::MakeObject({{key, value}});
    }
};

class QueryOutput {};
