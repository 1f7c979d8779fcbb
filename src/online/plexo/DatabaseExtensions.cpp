/*
 * Wraps the database client's callbacks in promises. Reads, writes and removals all reach the
 * client through `Database()`, which also makes sure that a component exists to call the client's
 * `Service` each frame. Every answer then goes through `HandleTask`, which fails the promise on a
 * fault and otherwise leaves the caller to complete it.
 */
#include "online/plexo/DatabaseExtensions.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "online/plexo/Matcher.h"

namespace {

struct ReferenceRoot {
    std::string path;
};

/// Hands the database's answers and listeners' values to the game once a frame. It makes itself on first use, and
/// lives as long as the scene.
class DatabaseConnection final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DatabaseConnection>& /*type*/) {}

    // Creates the node only while `instance` is unset, so calling this on every request does not
    // pile up components.
    static void Ensure() {
        if (!instance)
            instance = &Engine::Node::Create("DatabaseConnection").Add<DatabaseConnection>();
    }

private:
    void EachFrame() override {
        // The service is looked up anew each frame, and a frame without one does nothing.
        if (auto* database = Engine::Provided<Engine::DatabaseService>())
            database->Service();
    }

    static inline Engine::Ref<DatabaseConnection> instance;
};

// Shortens paths for the log: "lobby/rooms" gives "rooms", and "games", having no slash, comes
// back whole.
std::string LastKey(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Fails the promise with "NO_CONNECTION" where the request faulted, and says whether it had.
bool HandleTask(const Core::Net::Handler& promise, const Engine::DatabaseResult& result) {
    // A true result means that the promise has already failed, so the caller must not complete it
    // as well.
    if (result.Faulted())
        promise.CallException(Fail::NoConnection, result.error);
    return result.Faulted();
}

}  // namespace

ULVARO_REGISTER(DatabaseConnection);

// Hands out the stored string itself, for reading and setting. Paths are built on each call, so a
// new root affects later paths but not strings already built.
std::string& DatabaseReference::Reference() {
    return Engine::Shared<ReferenceRoot>().path;
}

// An empty root adds no leading slash: "" and "players" give "players", then "players" and "x"
// give "players/x".
std::string DatabaseReference::ChildOf(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "/" + key;
}

Engine::DatabaseService& DatabaseExtensions::Database() {
    auto* database = Engine::Provided<Engine::DatabaseService>();
    // This exception leaves `Get`, `Set` and `Remove` directly, before they return a promise; it
    // does not arrive as a failed promise.
    if (!database)
        throw std::runtime_error("The game has no database");
    DatabaseConnection::Ensure();
    return *database;
}

void DatabaseExtensions::Read(const DatabaseQueryOf& query, const char* typeName, Engine::DatabaseDone done,
                              const Core::Net::Handler& failures) {
    Engine::Log::Info(" -|-             Get on " + LastKey(query.path) + " type " + typeName);
    // Both handlers are captured by value, because the answer can come after this call has
    // returned. `done` runs only for a request without a fault, so it may read the snapshot
    // straight away.
    Database().Get(query.path, query.query, [done = std::move(done), failures](const Engine::DatabaseResult& result) {
        if (!HandleTask(failures, result))
            done(result);
    });
}

void DatabaseExtensions::WrongType(const Core::Net::Handler& promise, const Engine::DatabaseSnapshot& snapshot,
                                   const char* typeName) {
    promise.CallException(Fail::InvalidResponseType, "Response " + snapshot.value.Dump() + " for " + snapshot.key +
                                                         " was supposed to be of type " + typeName);
}

Core::Net::Promise<Engine::DatabaseSnapshot> DatabaseExtensions::GetSnapshot(const DatabaseQueryOf& query) {
    Core::Net::Promise<Engine::DatabaseSnapshot> promise;
    // Nothing checks the value's kind or presence here: a path that holds nothing completes the
    // promise with a snapshot whose `Exists()` is false.
    Read(
        query, "Snapshot", [promise](const Engine::DatabaseResult& result) { promise.Call(result.snapshot); }, promise);
    return promise;
}

Core::Net::Promise<> DatabaseExtensions::Set(const std::string& reference, const Engine::JsonValue& value) {
    Engine::Log::Info(" -|-             Set on " + LastKey(reference));
    Core::Net::Promise<> promise;
    Database().Set(reference, value, [promise](const Engine::DatabaseResult& result) {
        if (!HandleTask(promise, result))
            promise.Call();
    });
    return promise;
}

Core::Net::Promise<> DatabaseExtensions::Remove(const std::string& reference) {
    Engine::Log::Info(" -|-             Remove on " + LastKey(reference));
    Core::Net::Promise<> promise;
    Database().Remove(reference, [promise](const Engine::DatabaseResult& result) {
        if (!HandleTask(promise, result))
            promise.Call();
    });
    return promise;
}

// A text is written bare, without JSON quotes: key "a" with the text "x" gives a:x.
std::string Pair::ToString() const {
    return Key + ":" + (Value.IsText() ? Value.AsText() : Value.Dump());
}

std::vector<Pair> Pair_Extensions::Get(const Engine::DatabaseSnapshot& snapshots) {
    std::vector<Pair> pairs;
    pairs.reserve(snapshots.children.size());
    for (const auto& [key, value] : snapshots.children)
        pairs.push_back(Pair{.Key = key, .Value = value});
    return pairs;
}

std::map<std::string, Engine::JsonValue> Pair_Extensions::ToDict(const std::vector<Pair>& pairs) {
    std::map<std::string, Engine::JsonValue> dictionary;
    // The map sorts by key, so the children's order kept by `Get` is lost here.
    for (const Pair& pair : pairs)
        dictionary[pair.Key] = pair.Value;
    return dictionary;
}
