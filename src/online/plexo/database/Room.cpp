/*
 * Keeps a device's copy of a room in step with its database record and carries it from waiting
 * players to a shared game. Listener snapshots replace the local player map and game id, and the
 * handlers react to what changed. The device that finds the room full resets the flags to false,
 * waits for them to return true, then leaves, begins the game and writes its id; a device still
 * awaiting a game sees that id, leaves and connects. Once roomActive_ is false, the snapshot
 * handlers ignore late calls. Id must be set before paths are built, and a shared_ptr must own the
 * room.
 */
#include "online/plexo/database/Room.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "online/plexo/DatabaseExtensions.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/database/Lobby.h"

namespace {

using Engine::JsonValue;

// The kind is tested first, so a missing or non-boolean value matches neither true nor false.
bool IsFlag(const JsonValue& value, bool flag) {
    return value.GetKind() == JsonValue::Kind::Bool && value.AsBool() == flag;
}

/// Logs a refused or failed registration; nothing else waits for it.
Engine::DatabaseDone Logged(std::string what) {
    return [what = std::move(what)](const Engine::DatabaseResult& result) {
        if (result.Faulted())
            Engine::Log::Warning(what + " failed: " + result.error);
    };
}

}  // namespace

// The path methods look up "waitingPlayers" and "gameId" by these same names, so a rename has to
// be made in both places. Id is not listed, since it is the record's key in the path.
void Room::Describe(Engine::TypeBuilder<Room>& type) {
    type.Base<Expirable>()
        .Field("gameId", &Room::gameId)
        .Field("status", &Room::status)
        .Field("limit", &Room::limit)
        .Field("waitingPlayers", &Room::waitingPlayers)
        .Field("roomInfo", &Room::roomInfo)
        .Field("runningConfirmation_", &Room::runningConfirmation_)
        .Field("awaitingGame_", &Room::awaitingGame_)
        .Field("confirmationTimeOut_", &Room::confirmationTimeOut_)
        .Field("roomActive_", &Room::roomActive_)
        .Field("lobby", &Room::lobby);
}

// The database callbacks hold the room weakly, so it can be destroyed while still registered; this
// takes the registrations back.
Room::~Room() {
    StopListening();
}

std::string Room::LocalUserId() {
    return DatabaseExtensions::Database().Uid();
}

std::string Room::ThisRoom() const {
    return DatabaseReference::ChildOf(DatabaseReference::Rooms(), Id);
}
std::string Room::WaitingPlayersDataPoint() const {
    return DatabaseReference::ChildOf(ThisRoom(), Optimize<Room>::Field("waitingPlayers"));
}
std::string Room::SelfWaitingPlayerDataPoint() const {
    return DatabaseReference::ChildOf(WaitingPlayersDataPoint(), LocalUserId());
}
std::string Room::GameId() const {
    return DatabaseReference::ChildOf(ThisRoom(), Optimize<Room>::Field("gameId"));
}
std::string Room::RoomInfoEntry(const std::string& key) const {
    return DatabaseReference::ChildOf(DatabaseReference::ChildOf(DatabaseReference::RoomInfo(), key), Id);
}

JsonValue Room::RoomInfoValue() const {
    JsonValue serialized = JsonValue::MakeObject();
    for (const auto& [key, value] : roomInfo)
        serialized.Set(key, value);
    return serialized;
}

// The database keeps these callbacks, so they capture the room weakly and do nothing once it is
// gone. A held listener id prevents a second registration; after StopListening has reset the ids,
// a call registers anew.
void Room::AttachRoom() {
    Engine::DatabaseService& database = DatabaseExtensions::Database();
    const std::weak_ptr<Room> weak = weak_from_this();
    if (!gameIdListener) {
        gameIdListener = database.Listen(GameId(), std::nullopt, [weak](const Engine::DatabaseSnapshot& snapshot) {
            if (const auto room = weak.lock())
                room->OnGameIdValueChanged(snapshot);
        });
    }
    if (!waitingPlayersListener) {
        waitingPlayersListener =
            database.Listen(WaitingPlayersDataPoint(), std::nullopt, [weak](const Engine::DatabaseSnapshot& snapshot) {
                if (const auto room = weak.lock())
                    room->OnWaitingPlayersValueChanged(snapshot);
            });
    }
}

// The removal on disconnect is registered on every call, the listener only while none is held.
void Room::EstablishSelfAsWaitingPlayer() {
    Engine::DatabaseService& database = DatabaseExtensions::Database();
    database.OnDisconnectRemove(SelfWaitingPlayerDataPoint(), Logged("Removing the waiting player on disconnect"));
    if (selfListener)
        return;
    const std::weak_ptr<Room> weak = weak_from_this();
    selfListener =
        database.Listen(SelfWaitingPlayerDataPoint(), std::nullopt, [weak](const Engine::DatabaseSnapshot& snapshot) {
            if (const auto room = weak.lock())
                room->WaitingPlayerValueChanged(snapshot);
        });
}

// The strong capture keeps the room alive until the write is answered. The limit is then judged
// from the local map, which the waiting-players listener refreshes, and not by reading the record
// again.
Core::Net::Promise<> Room::AddSelfAsWaitingPlayer() {
    Core::Net::Promise<> added;
    const std::shared_ptr<Room> self = shared_from_this();
    DatabaseExtensions::Set(SelfWaitingPlayerDataPoint(), JsonValue(true))
        .Then([self, added] {
            Engine::Log::Info("Added self as waiting player");
            if (self->IsAtLimit())
                self->ReadyToBeginGame();
            added.Call();
        })
        .CatchAndPass(added);
    EstablishSelfAsWaitingPlayer();
    return added;
}

// The writes share one counter, and the promise completes when the last succeeds: with three
// entries, left goes 3, 2, 1, 0. An empty map needs its own answer, as no callback would ever
// count down. If a write fails, zero is not reached and the failure is passed on instead.
Core::Net::Promise<> Room::PublishRoomInfo() {
    if (roomInfo.empty())
        return Core::Net::Promise<>::Instant();
    Core::Net::Promise<> published;
    auto left = std::make_shared<std::size_t>(roomInfo.size());
    for (const auto& [key, value] : roomInfo) {
        DatabaseExtensions::Set(RoomInfoEntry(key), value)
            .Then([published, left] {
                if (--*left == 0)
                    published.Call();
            })
            .CatchAndPass(published);
    }
    return published;
}

// The flag makes repeated calls harmless, so PlayerRemoved can call this once for each player
// missing from a snapshot.
void Room::EngageSelfDestruct() {
    if (selfDestructEngaged_)
        return;
    selfDestructEngaged_ = true;
    Engine::DatabaseService& database = DatabaseExtensions::Database();
    database.OnDisconnectRemove(ThisRoom(), Logged("Removing the room on disconnect"));
    for (const auto& [key, value] : roomInfo)
        database.OnDisconnectRemove(RoomInfoEntry(key), Logged("Removing the room's info on disconnect"));
    Engine::Log::Info("Engaged self destruct for room");
}

void Room::DisengageSelfDestruct() {
    if (!selfDestructEngaged_)
        return;
    selfDestructEngaged_ = false;
    Engine::DatabaseService& database = DatabaseExtensions::Database();
    // Cancelling the record's removal cancels what stands below it too, the local player's own entry among it.
    database.CancelOnDisconnect(ThisRoom(), Logged("Cancelling the room's removal"));
    for (const auto& [key, value] : roomInfo)
        database.CancelOnDisconnect(RoomInfoEntry(key), Logged("Cancelling the room info's removal"));
    // Puts back the member's own removal, which the cancelling above took away; without it, a lost
    // link would leave the entry behind. A player who has left has no entry to guard.
    if (roomActive_ && waitingPlayers.contains(LocalUserId()))
        database.OnDisconnectRemove(SelfWaitingPlayerDataPoint(), Logged("Removing the waiting player on disconnect"));
    Engine::Log::Info("Disengaged self destruct for room");
}

// Tests for equality: with a limit of 2, two players match, while one or three do not.
bool Room::IsAtLimit() const {
    return static_cast<std::int64_t>(waitingPlayers.size()) == limit;
}

void Room::CheckIfGameShouldStart() {
    if (IsAtLimit())
        ReadyToBeginGame();
}

// The promise yields true from ConfirmationSuccessful and false from TimeOutRunningConfirmation; a
// failure means the request could not be written.
void Room::ReadyToBeginGame() {
    // Weakly: the room keeps the confirmation's promise, and with it this callback.
    const std::weak_ptr<Room> weak = weak_from_this();
    RunConfirmationSequence()
        .Then([weak](bool confirmed) {
            if (const auto room = weak.lock())
                room->BeginIfConfirmed(confirmed);
        })
        .Catch([](const std::string& /*failure*/) { Engine::Log::Warning("Failed to run confirmation sequence."); });
}

// Overwrites the flags as a question: {a: true, b: true} becomes {a: false, b: false}. Each
// present device's own listener sets its flag back, this one's included. A snapshot of {a: true,
// b: false} still waits, and {a: true, b: true} completes the promise.
Core::Net::Promise<bool> Room::RunConfirmationSequence() {
    JsonValue asked = JsonValue::MakeObject();
    for (const auto& [id, flag] : waitingPlayers)
        asked.Set(id, false);
    confirmationPromise = Core::Net::Promise<bool>();
    // Set before the write, so that no answer arrives while changes are still ignored.
    runningConfirmation_ = true;
    const std::weak_ptr<Room> weak = weak_from_this();
    // A copy for the failure callback, so that it fails this run's promise even if the member has
    // been replaced by then.
    Core::Net::Promise<bool> running = confirmationPromise;
    DatabaseExtensions::Set(WaitingPlayersDataPoint(), asked)
        .Then([weak] {
            if (const auto room = weak.lock()) {
                // The clock starts once the question is written, so a slow write does not use up
                // the players' time to answer.
                PlexoManager::Run(
                    [weak] {
                        if (const auto held = weak.lock())
                            held->TimeOutRunningConfirmation();
                    },
                    room->confirmationTimeOut_);
            }
        })
        .Catch([weak, running](const std::string& failure) {
            // Nobody was asked, so no later change may count as every member's answer.
            if (const auto room = weak.lock())
                room->runningConfirmation_ = false;
            running.CallException(Fail::NoConnection, failure);
        });
    return running;
}

void Room::BeginIfConfirmed(bool confirmed) {
    Engine::Log::Info(confirmed ? "Confirmation Successful" : "Confirmation Failed");
    if (confirmed)
        BeginGame();
}

void Room::BeginGame() {
    // Cleared first because this device makes the game itself; GameIdDeclared would otherwise
    // treat the id as one to connect to.
    awaitingGame_ = false;
    Leave();
    const std::shared_ptr<Room> self = shared_from_this();
    PlexodGame::BeginGame(limit)
        .Then([self](const std::shared_ptr<PlexodGame>& game) { self->NotifyRoomOfGame(game); })
        .Catch([self](const std::string& failure) {
            // "CONDITION: DETAIL", passed on to whoever asks for the game by then.
            const std::size_t colon = failure.find(": ");
            // For "A: b" the colon is at 1, giving "A" and, two characters on, "b". Without a
            // separator, the whole text becomes the condition and the detail stays empty.
            self->FailGame(failure.substr(0, colon), colon == std::string::npos ? "" : failure.substr(colon + 2));
        });
}

Core::Net::Promise<> Room::NotifyRoomOfGame(const std::shared_ptr<PlexodGame>& game) {
    // Kept before the write, so OnConnectedToGame can answer from here on; a promise handed out
    // earlier completes only once the id is in the record.
    plexodGame = game;
    Core::Net::Promise<> notified;
    const std::shared_ptr<Room> self = shared_from_this();
    DatabaseExtensions::Set(GameId(), JsonValue(game->Id))
        .Then([self, game, notified] {
            self->FoundGame(game);
            notified.Call();
        })
        .CatchAndPass(notified);
    return notified;
}

// Where nobody has asked yet, nothing is lost: the callers store the game in plexodGame first, and
// OnConnectedToGame returns it from there.
void Room::FoundGame(const std::shared_ptr<PlexodGame>& game) {
    if (gameFoundPromise)
        gameFoundPromise->Call(game);
}

void Room::FailGame(const std::string& condition, const std::string& detail) {
    if (gameFoundPromise)
        gameFoundPromise->CallException(condition, detail);
    else
        Engine::Log::Warning("The room's game did not begin: " + condition + " " + detail);
}

// Does nothing if the answers came in time, since ConfirmationSuccessful has already cleared the
// flag.
void Room::TimeOutRunningConfirmation() {
    if (!runningConfirmation_)
        return;
    // Must be cleared before the removals. From {a: true, b: false}, removing b leaves {a: true},
    // which CheckRunningConfirmation would otherwise take as full agreement.
    runningConfirmation_ = false;
    for (const auto& [id, flag] : waitingPlayers) {
        if (IsFlag(flag, false))
            DatabaseExtensions::Remove(DatabaseReference::ChildOf(WaitingPlayersDataPoint(), id));
    }
    confirmationPromise.Call(false);
}

void Room::CheckRunningConfirmation() {
    // all_of is true for an empty range, so an empty room would pass as confirmed without this
    // test.
    if (waitingPlayers.empty())
        return;
    if (std::ranges::all_of(waitingPlayers, [](const auto& entry) { return IsFlag(entry.second, true); }))
        ConfirmationSuccessful();
}

void Room::ConfirmationSuccessful() {
    // Cleared before the promise is called, so that later snapshots cannot complete it again.
    runningConfirmation_ = false;
    confirmationPromise.Call(true);
}

Core::Net::Promise<std::shared_ptr<PlexodGame>> Room::OnConnectedToGame() {
    gameFoundPromise.emplace();
    if (plexodGame) {
        Engine::Log::Info("Returned instant game found promise");
        return Core::Net::Promise<std::shared_ptr<PlexodGame>>::Instant(plexodGame);
    }
    return *gameFoundPromise;
}

// Turns the room inactive first, so snapshots caused by the removal are ignored. The last player
// removes the whole record as well, and the returned promise is then that of the record's removal.
Core::Net::Promise<> Room::Leave() {
    roomActive_ = false;
    const std::string self = LocalUserId();
    const bool alone = waitingPlayers.size() == 1 && waitingPlayers.contains(self);
    Core::Net::Promise<> removed = DatabaseExtensions::Remove(SelfWaitingPlayerDataPoint());
    StopListening();
    if (alone)
        return Terminate();
    return removed;
}

Core::Net::Promise<> Room::Terminate() {
    roomActive_ = false;
    StopListening();
    Core::Net::Promise<> removed = DatabaseExtensions::Remove(ThisRoom());
    for (const auto& [key, value] : roomInfo)
        DatabaseExtensions::Remove(RoomInfoEntry(key));
    return removed;
}

// Without a database service, the ids are simply dropped. Resetting them makes a second call
// harmless, as when the destructor runs after Leave.
void Room::StopListening() {
    auto* database = Engine::Provided<Engine::DatabaseService>();
    for (std::optional<Engine::DatabaseService::ListenerId>* listener :
         {&gameIdListener, &waitingPlayersListener, &selfListener}) {
        if (*listener && database)
            database->Unlisten(**listener);
        listener->reset();
    }
}

void Room::OnWaitingPlayersValueChanged(const Engine::DatabaseSnapshot& snapshot) {
    if (!roomActive_)
        return;
    std::map<std::string, JsonValue> now;
    if (snapshot.value.IsObject()) {
        for (const auto& [id, flag] : snapshot.value.AsObject())
            now.emplace(id, flag);
    }
    // Swapped in before the handlers run, because PlayerAdded and PlayerRemoved decide by the new
    // count. A value that is no object counts as an empty room.
    const std::map<std::string, JsonValue> before = std::exchange(waitingPlayers, std::move(now));
    if (waitingPlayers.size() > before.size()) {
        for (const auto& [id, flag] : waitingPlayers) {
            if (!before.contains(id))
                PlayerAdded(id);
        }
    } else if (waitingPlayers.size() < before.size()) {
        for (const auto& [id, flag] : before) {
            if (!waitingPlayers.contains(id))
                PlayerRemoved(id);
        }
    }
    // Runs for unchanged counts too, since confirmation answers alter flags and not the number of
    // players.
    PlayersChanged();
    JsonValue set = JsonValue::MakeObject();
    for (const auto& [id, flag] : waitingPlayers)
        set.Set(id, flag);
    Engine::Log::Info("Waiting players data changed, now " + set.Dump());
}

// Answers a confirmation request. The write of true comes back as true and so causes no further
// write, and a removed entry is no boolean, so a removed player is not put back.
void Room::WaitingPlayerValueChanged(const Engine::DatabaseSnapshot& snapshot) {
    if (!roomActive_)
        return;
    if (IsFlag(snapshot.value, false))
        DatabaseExtensions::Set(SelfWaitingPlayerDataPoint(), JsonValue(true));
}

void Room::OnGameIdValueChanged(const Engine::DatabaseSnapshot& snapshot) {
    if (!roomActive_)
        return;
    Engine::Log::Info("Game ID changed");
    // A record without a declared game has no text here and reads as empty, which GameIdDeclared
    // ignores.
    gameId = snapshot.value.IsText() ? snapshot.value.AsText() : std::string();
    GameIdDeclared();
}

// With a second player present, the record must outlive this device's link, so its removal is
// cancelled. The new player is already counted: the first gives 1 and changes nothing, the second
// gives 2.
void Room::PlayerAdded(const std::string& /*id*/) {
    TriggerWaitingPlayerAddedListeners();
    if (waitingPlayers.size() > 1)
        DisengageSelfDestruct();
}

// Going from two players to one makes the remaining device guard the record again; a count of zero
// is left to PlayersChanged.
void Room::PlayerRemoved(const std::string& /*id*/) {
    TriggerWaitingPlayerRemovedListeners();
    if (waitingPlayers.size() == 1)
        EngageSelfDestruct();
}

void Room::PlayersChanged() {
    if (runningConfirmation_)
        CheckRunningConfirmation();
    if (waitingPlayers.empty())
        Terminate();
}

void Room::GameIdDeclared() {
    Engine::Log::Info("|||||Game Id Declared, Connect to game!!!");
    // Passes over the device that began the game and the snapshots that arrive before an id is
    // declared.
    if (!awaitingGame_ || gameId.empty())
        return;
    if (lobby)
        lobby->NotifyStartRoomProcessing();
    // Leaving stops the listeners, so the declared id is acted on once. The strong capture below
    // then keeps the room alive until the connection is made.
    Leave();
    const std::shared_ptr<Room> self = shared_from_this();
    PlexodGame::ConnectToGame(gameId).Then([self](const std::shared_ptr<PlexodGame>& game) {
        Engine::Log::Info("Connect completed, game set");
        PlexoManager::SavedRun([self, game] {
            self->plexodGame = game;
            self->FoundGame(game);
        });
    });
}
