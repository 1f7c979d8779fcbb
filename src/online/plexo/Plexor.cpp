/*
 * Keeps the multiplayer package's shared objects and runs its game searches. PlexorState holds the
 * authentication and the local player, both made on first use; RealtimeState holds the client and
 * the matcher, which InitializeRealtime replaces together. A search gives the client the local
 * player's record, asks it for a room and wraps that room in a game for the caller. The answer
 * comes later, so it is checked against the search counter before it is used. Neither state has a
 * lock of its own.
 */
#include "online/plexo/Plexor.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/RealtimePlexodGame.h"

namespace {

struct PlexorState {
    std::shared_ptr<PlexoAuth> auth;
    std::shared_ptr<RemotePlayer> player;
};

struct RealtimeState {
    /// Each search and each abort counts one up, so an answer can tell whether it is still wanted.
    std::uint64_t search = 0;
    std::unique_ptr<RealtimeMatcher> matcher;
    std::unique_ptr<RealtimeClient> client;

    RealtimeState() = default;
    RealtimeState(const RealtimeState&) = delete;
    RealtimeState& operator=(const RealtimeState&) = delete;
    // Members are destroyed in reverse order of declaration, which would take the client first, so
    // the order is spelled out here.
    ~RealtimeState() {
        // The matcher holds the client.
        matcher.reset();
        client.reset();
    }
};

}  // namespace

PlexoAuth& Plexor::Auth() {
    return *SharedAuth();
}

std::shared_ptr<PlexoAuth> Plexor::SharedAuth() {
    PlexorState& state = Engine::Shared<PlexorState>();
    if (!state.auth) {
        Engine::Log::Info("Creating new Auth");
        state.auth = std::make_shared<RealtimePlexoAuth>();
        Engine::Provide<MultiplayerCredentials>(state.auth);
    }
    return state.auth;
}

const std::shared_ptr<RemotePlayer>& Plexor::Player() {
    PlexorState& state = Engine::Shared<PlexorState>();
    if (!state.player)
        state.player = std::make_shared<DefaultRemotePlayer>();
    return state.player;
}

// Null is accepted: the next call of Player then makes a DefaultRemotePlayer.
void Plexor::SetPlayer(std::shared_ptr<RemotePlayer> player) {
    Engine::Shared<PlexorState>().player = std::move(player);
}

Core::Net::Promise<> Plexor::Initialize() {
    return RealtimePlexor::InitializeRealtime();
}

void Plexor::AbortFind() {
    RealtimePlexor::AbortFind();
}

std::string DefaultRemotePlayer::SelfId() const {
    return Plexor::Auth().UID();
}

// Puts the record in a new player object and keeps that as Self, where a search finds the info to
// publish. The id is the one known at the time of the call.
Core::Net::Promise<std::shared_ptr<RemotePlayer>> DefaultRemotePlayer::RegisterRecord(Engine::JsonValue serialized) {
    auto self = std::make_shared<DefaultRemotePlayer>();
    self->playerInfo = std::move(serialized);
    self->Id = SelfId();
    Self = self;
    return Core::Net::Promise<std::shared_ptr<RemotePlayer>>::Instant(self);
}

// Returns a copy made under the lock, since the client's connection callback may set the id on
// another thread.
std::string PlexoAuth::UID() const {
    const std::scoped_lock lock(mutex);
    return uid;
}

void PlexoAuth::SetUid(std::string id) {
    const std::scoped_lock lock(mutex);
    uid = std::move(id);
}

void PlexoAuth::SetDeprecated(const std::string& userId) {
    Plexor::Player()->SetDeprecated(userId);
}

void PlexoAuth::TriggerTokenUpdatedListeners(const std::string& token) {
    for (const auto& listener : tokenListeners.Copy())
        listener->OnTokenUpdated(token);
}

namespace {

[[noreturn]] void NotImplemented(const char* operation) {
    throw std::logic_error(std::string("The realtime binding has not implemented ") + operation);
}

}  // namespace

void RealtimePlexoAuth::LinkCredentials(const Credential&, Done) {
    NotImplemented("LinkCredentials");
}

void RealtimePlexoAuth::UnlinkCredentials(const std::string&) {
    NotImplemented("UnlinkCredentials");
}

void RealtimePlexoAuth::UseCredentials(const Credential&) {
    NotImplemented("UseCredentials");
}

void RealtimePlexoAuth::DisposeCredential(const Credential&, const std::string&, Done) {
    NotImplemented("DisposeCredential");
}

Core::Net::Promise<> RealtimePlexor::InitializeRealtime() {
    Engine::Log::Info("Initializing the realtime multiplayer package");
    RealtimeState& state = Engine::Shared<RealtimeState>();
    // Answers still on their way to an earlier search no longer match the counter and are dropped.
    ++state.search;
    // The old client stops its loop thread and disconnects as it is destroyed, so it has to be
    // gone before a new one uses the service. The matcher refers to it and goes first.
    state.matcher.reset();
    state.client.reset();
    Engine::RealtimeService* service = Engine::Provided<Engine::RealtimeService>();
    if (!service)
        return Core::Net::Handler::InstantException<Core::Net::Promise<>>("Failed to connect");
    PlexoManager::CheckInstance();
    state.client = std::make_unique<RealtimeClient>(*service, PlexoManager::RealtimeAppId());
    // Set before the start, because the client passes the user id on only at the moment it
    // connects.
    state.client->SetAuth(Plexor::SharedAuth());
    state.matcher = std::make_unique<RealtimeMatcher>(*state.client);
    return state.client->StartClient();
}

// Null until InitializeRealtime has found a service; the pointer is good only until the next
// InitializeRealtime.
RealtimeClient* RealtimePlexor::Client() {
    return Engine::Shared<RealtimeState>().client.get();
}

RealtimeMatcher* RealtimePlexor::Matcher() {
    return Engine::Shared<RealtimeState>().matcher.get();
}

void RealtimePlexor::AbortFind() {
    RealtimeState& state = Engine::Shared<RealtimeState>();
    ++state.search;
    if (state.matcher)
        state.matcher->Abort();
}

// Takes a number from the counter and gives it to both handlers. If search 4 is waiting and a new
// one starts, the counter goes to 5; a room or a time-out for 4 then finds that 4 is not 5 and is
// dropped.
void RealtimePlexor::Search(const RoomInfoSelector& selector, SelfSerializer& roomInfo, int limit,
                            std::function<void(const std::shared_ptr<PlexodGame>&)> found,
                            std::function<void()> timedOut) {
    RealtimeState& state = Engine::Shared<RealtimeState>();
    if (!state.client) {
        Engine::Log::Warning("A game search before the realtime package was initialized");
        return;
    }
    if (state.matcher)
        state.matcher->Abort();
    const std::uint64_t search = ++state.search;
    const auto& self = Plexor::Player()->Self;
    // FindGame publishes this record before it sends the search, so it has to be set first; with
    // nobody registered, an empty object goes out.
    state.client->SetPlayerInfo(self ? self->playerInfo : Engine::JsonValue::MakeObject());
    state.client->FindGame(selector, roomInfo, limit)
        .Then([search, limit, found = std::move(found)](const Engine::RealtimeRoom& room) {
            RealtimeState& now = Engine::Shared<RealtimeState>();
            if (now.search != search || !now.client) {
                Engine::Log::Info("Dropped the room of a search that was given up");
                return;
            }
            RealtimeClient& client = *now.client;
            // A room of another size is given back: a search for 2 that lands in a room for 4
            // leaves it, and found is not called.
            if (room.maxPlayers != limit) {
                Engine::Log::Warning(
                    Engine::Format("Left a room for {} players, since the search was for {}", room.maxPlayers, limit));
                client.Service().LeaveRoom();
                // No game exists yet to report the leaving, and the client does not connect again
                // while it counts itself in a room.
                client.SessionLeft();
                return;
            }
            auto game = std::make_shared<RealtimePlexodGame>(client);
            // The live view, which may hold a player who entered after the answer.
            game->BuildFromRoom(client.Service().CurrentRoom().value_or(room));
            found(game);
        })
        .Catch(Fail::TimeOut, [search, timedOut = std::move(timedOut)](const std::string&) {
            if (Engine::Shared<RealtimeState>().search == search)
                timedOut();
        });
}

// Fails at once, rather than waiting, when InitializeRealtime has not made a client.
Core::Net::Promise<std::shared_ptr<PlexodGame>> PlexodGame::BeginGame(std::int64_t limit) {
    RealtimeClient* client = RealtimePlexor::Client();
    if (!client)
        return Core::Net::Handler::InstantException<Core::Net::Promise<std::shared_ptr<PlexodGame>>>(
            "Failed to connect");
    return RealtimePlexodGame::BeginGame(*client, limit);
}

Core::Net::Promise<std::shared_ptr<PlexodGame>> PlexodGame::ConnectToGame(const std::string& gameId) {
    RealtimeClient* client = RealtimePlexor::Client();
    if (!client)
        return Core::Net::Handler::InstantException<Core::Net::Promise<std::shared_ptr<PlexodGame>>>(
            "Failed to connect");
    return RealtimePlexodGame::ConnectToGame(*client, gameId);
}
