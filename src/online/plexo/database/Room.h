#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/services/Database.h"
#include "engine/storage/JsonValue.h"
#include "foundation/core/Promise.h"
#include "online/plexo/Expirable.h"
#include "online/plexo/PlexodGame.h"

class Lobby;

/// A room of the database's lobby, at lobby/rooms/(Id): the players waiting in it, each with a flag, and the room's
/// info, also indexed under lobby/roomInfo/(key)/(Id). Each member's device keeps one `Room` object; they agree through
/// the record and its listeners. The member whose arrival fills the room asks every member to confirm (each flag set
/// to false, which each present member sets back to true), and with every flag true within 3 s it makes the game's
/// realtime room and declares its id under "gI"; the others then join that room. While one player waits alone, the
/// record and its index entries are removed when its link goes.
///
/// A waiting player is named by its user id on the database, which the database's rules know it by.
///
/// Main thread only; the database's answers and listeners arrive there.
class Room final : public Expirable, public std::enable_shared_from_this<Room> {
public:
    class WaitingPlayerAddedListener {
    public:
        virtual ~WaitingPlayerAddedListener() = default;
        virtual void OnWaitingPlayerAdded() = 0;
    };
    class WaitingPlayerRemovedListener {
    public:
        virtual ~WaitingPlayerRemovedListener() = default;
        virtual void OnWaitingPlayerRemoved() = 0;
    };
    class GameBegunListener {
    public:
        virtual ~GameBegunListener() = default;
        virtual void OnGameBegun(const std::shared_ptr<PlexodGame>& game) = 0;
    };

    static void Describe(Engine::TypeBuilder<Room>& type);

    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room() override;

    /// The local player's user id on the database; empty before its sign-in.
    static std::string LocalUserId();

    // Listeners, held weakly; adding one twice lists it once.
    void AddWaitingPlayerAddedListener(Engine::Ref<WaitingPlayerAddedListener> listener) {
        waitingPlayerAddedListeners.Add(listener);
    }
    void RemoveWaitingPlayerAddedListener(Engine::Ref<WaitingPlayerAddedListener> listener) {
        waitingPlayerAddedListeners.Remove(listener);
    }
    void TriggerWaitingPlayerAddedListeners() {
        waitingPlayerAddedListeners.Trigger(&WaitingPlayerAddedListener::OnWaitingPlayerAdded);
    }
    void AddWaitingPlayerRemovedListener(Engine::Ref<WaitingPlayerRemovedListener> listener) {
        waitingPlayerRemovedListeners.Add(listener);
    }
    void RemoveWaitingPlayerRemovedListener(Engine::Ref<WaitingPlayerRemovedListener> listener) {
        waitingPlayerRemovedListeners.Remove(listener);
    }
    void TriggerWaitingPlayerRemovedListeners() {
        waitingPlayerRemovedListeners.Trigger(&WaitingPlayerRemovedListener::OnWaitingPlayerRemoved);
    }
    void AddGameBegunListener(Engine::Ref<GameBegunListener> listener) { gameBegunListeners.Add(listener); }
    void RemoveGameBegunListener(Engine::Ref<GameBegunListener> listener) { gameBegunListeners.Remove(listener); }
    void TriggerGameBegunListeners(const std::shared_ptr<PlexodGame>& game) {
        gameBegunListeners.Trigger([&](GameBegunListener& listener) { listener.OnGameBegun(game); });
    }

    // Paths.
    std::string ThisRoom() const;
    std::string WaitingPlayersDataPoint() const;
    std::string SelfWaitingPlayerDataPoint() const;
    std::string GameId() const;
    /// lobby/roomInfo/(key)/(Id).
    std::string RoomInfoEntry(const std::string& key) const;

    /// Listens to the declared game id and to the waiting players.
    void AttachRoom();
    /// Removes the local player's entry when the link goes, and answers the confirmations asked of it.
    void EstablishSelfAsWaitingPlayer();
    /// Joins as a waiting player; the player whose arrival fills the room runs the confirmation.
    Core::Net::Promise<> AddSelfAsWaitingPlayer();
    /// Writes the room's info into the lobby's index; completes at once for a room without info.
    Core::Net::Promise<> PublishRoomInfo();
    void EngageSelfDestruct();
    void DisengageSelfDestruct();

    bool IsAtLimit() const;
    void CheckIfGameShouldStart();
    void ReadyToBeginGame();
    Core::Net::Promise<bool> RunConfirmationSequence();
    void BeginIfConfirmed(bool confirmed);
    void BeginGame();
    Core::Net::Promise<> NotifyRoomOfGame(const std::shared_ptr<PlexodGame>& game);
    void TimeOutRunningConfirmation();
    void CheckRunningConfirmation();
    void ConfirmationSuccessful();

    /// The game this room found, once begun or joined; completed at once where it is known already.
    Core::Net::Promise<std::shared_ptr<PlexodGame>> OnConnectedToGame();

    template <class T>
    T GetRoomInfo() const {
        const Engine::JsonValue serialized = RoomInfoValue();
        return SelfSerializer::CreateFrom<T>(&serialized);
    }

    /// Leaves the room: the local entry goes, the listeners stop, and the last player terminates the room.
    Core::Net::Promise<> Leave();
    /// Removes the record (the promise completes then) and its index entries.
    Core::Net::Promise<> Terminate();

    void OnWaitingPlayersValueChanged(const Engine::DatabaseSnapshot& snapshot);
    void WaitingPlayerValueChanged(const Engine::DatabaseSnapshot& snapshot);
    void OnGameIdValueChanged(const Engine::DatabaseSnapshot& snapshot);
    void PlayerAdded(const std::string& id);
    void PlayerRemoved(const std::string& id);
    void PlayersChanged();
    void GameIdDeclared();

    bool IsActive() const { return roomActive_; }
    bool IsConfirming() const { return runningConfirmation_; }
    bool IsAwaitingGame() const { return awaitingGame_; }
    bool IsSelfDestructEngaged() const { return selfDestructEngaged_; }

    std::string gameId;
    std::int64_t status = 0;
    std::int64_t limit = 0;
    /// User id -> flag: true where present or confirmed, false where asked to confirm.
    std::map<std::string, Engine::JsonValue> waitingPlayers;
    /// The room's info under its short keys.
    std::map<std::string, Engine::JsonValue> roomInfo;
    bool runningConfirmation_ = false;
    bool awaitingGame_ = true;
    float confirmationTimeOut_ = 3;
    bool roomActive_ = true;
    Core::Net::Promise<bool> confirmationPromise;
    std::shared_ptr<Lobby> lobby;
    std::optional<Core::Net::Promise<std::shared_ptr<PlexodGame>>> gameFoundPromise;
    std::shared_ptr<PlexodGame> plexodGame;
    std::string Id;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }

private:
    Engine::JsonValue RoomInfoValue() const;
    void StopListening();
    void FoundGame(const std::shared_ptr<PlexodGame>& game);
    void FailGame(const std::string& condition, const std::string& detail);

    Engine::Listeners<WaitingPlayerAddedListener> waitingPlayerAddedListeners;
    Engine::Listeners<WaitingPlayerRemovedListener> waitingPlayerRemovedListeners;
    Engine::Listeners<GameBegunListener> gameBegunListeners;
    std::optional<Engine::DatabaseService::ListenerId> gameIdListener;
    std::optional<Engine::DatabaseService::ListenerId> waitingPlayersListener;
    std::optional<Engine::DatabaseService::ListenerId> selfListener;
    bool selfDestructEngaged_ = false;
};
