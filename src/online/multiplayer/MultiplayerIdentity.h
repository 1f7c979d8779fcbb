#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/base/Signal.h"
#include "engine/base/Tracked.h"
#include "online/backend/LegacyDatabaseMigrationManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "profile/player/OnlineIdentity.h"

/// The local player's online identity: one duel player record, kept in the backend's user data. At the end of the
/// connect road it comes from an account migrated from the old database, from the record stored with the backend
/// account, or it is made anew; it is uploaded whole, and later names and ranks are written one key at a time.
class MultiplayerIdentity final : public Engine::Tracked,
                                  public MultiplayerManager::Identity,
                                  public LegacyDatabaseMigrationManager::LegacyUserDataMigrationListener {
public:
    struct IdentityUpdatedListener {
        virtual ~IdentityUpdatedListener() = default;
        virtual void OnIdentityUpdated() = 0;
    };
    struct RankUpdatedListener {
        virtual ~RankUpdatedListener() = default;
        virtual void OnRankUpdated() = 0;
    };
    struct UsernameUpdatedListener {
        virtual ~UsernameUpdatedListener() = default;
        virtual void OnUsernameUpdated() = 0;
    };
    struct UsernameAvailableListener {
        virtual ~UsernameAvailableListener() = default;
        virtual void OnUsernameAvailable(const std::string& username) = 0;
        virtual void OnUsernameTaken(const std::string& username) = 0;
    };

    void SynchronizeIdentity() override;
    std::string Username() const override { return username; }
    void OnLegacyUserDataMigration() override;

    void AdoptIdentity(const DuelPlayer& duelPlayer);
    void BuildIdentity();
    /// "Player#" and a number from 10000 to 99998.
    static std::string GenerateUsername();
    /// Told, for the whole run, each time the server has stored the identity's name or rank, after the identity's own
    /// listeners: the leaderboards send the own row then.
    static Engine::Signal<>& Stored();
    void UpdateIdentity();
    void UpdateUsername(const std::string& newUsername);
    /// `whenStored` runs once the backend holds the new rank. Where the server refuses it for holding another rank,
    /// the identity takes that one instead.
    void UpdateRank(int newRank, std::function<void()> whenStored = {});
    /// Takes the rank, and the highest rank where it is given, that the server holds, as its own board row or its
    /// refusal of a write names them. The highest rank only rises with the rank unless the server gives it. Gives
    /// whether anything changed.
    bool AdoptServerRank(int serverRank, std::optional<int> serverMaxRank = std::nullopt);
    /// Whether a written rank still awaits the server's answer.
    bool RankWriteAwaited() const { return rankWritesAwaited > 0; }
    /// Steps each time a rank is sent, answered or taken from the server: a board row read before it may be older
    /// than the rank that the identity holds.
    std::uint64_t RankChanges() const { return rankChanges; }
    /// The record for a room: a copy of the identity through its dictionary, with the ids of both services.
    MatchDuelPlayer GetMatchIdentity() const;
    void TriggerUsernameAvailableListeners(const std::string& name, bool available);

    const std::shared_ptr<DuelPlayer>& Self() const { return self; }
    void SetSelf(std::shared_ptr<DuelPlayer> value) { self = std::move(value); }
    bool Confirmed() const { return confirmed; }
    int Rank() const { return rank; }

    Engine::Listeners<IdentityUpdatedListener> IdentityUpdatedListeners;
    Engine::Listeners<RankUpdatedListener> RankUpdatedListeners;
    Engine::Listeners<UsernameUpdatedListener> UsernameUpdatedListeners;
    Engine::Listeners<UsernameAvailableListener> UsernameAvailableListeners;

    /// Runs `run` on every change of the identity, for as long as `owner` lives.
    void AddRelay(const Engine::Tracked& owner, std::function<void()> run);

private:
    struct Relay final : Engine::Tracked, IdentityUpdatedListener {
        Relay(Engine::Lifetime owner, std::function<void()> run);
        void OnIdentityUpdated() override;

        Engine::Lifetime owner;
        std::function<void()> run;
    };

    void IdentityUpdated();
    /// Where a write failed for giving values that the server keeps and holds otherwise, takes those that its refusal
    /// names; gives whether anything changed.
    bool TakeKeptValues(const std::string& failure);

    std::string username;
    int rank = 0;
    std::shared_ptr<DuelPlayer> self;
    bool confirmed = false;
    int rankWritesAwaited = 0;
    std::uint64_t rankChanges = 0;
    std::vector<std::unique_ptr<Relay>> relays;
};

/// The identity as the rank screens, the rank manager and the name editor see it: the session's own identity.
class OnlineIdentityReceiver final : public OnlineIdentity {
public:
    bool IsConfirmed() const override;
    bool IsConnected() const override;
    int StoredRank() const override;
    int StoredMaxRank() const override;
    std::optional<std::string> Username() const override;
    void UpdateRank(int rank, std::function<void()> whenStored) override;
    void UpdateUsername(const std::string& username) override;
    void CheckUsername(const std::string& username,
                       std::function<void(const std::string& name, bool available)> answer) override;
    void AddIdentityUpdatedListener(const Engine::Tracked& owner, std::function<void()> listener) override;

private:
    static MultiplayerIdentity* Identity();
};
