#pragma once

#include <memory>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/base/Tracked.h"
#include "online/backend/LegacyDatabaseMigrationManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"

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
    void UpdateIdentity();
    void UpdateUsername(const std::string& newUsername);
    void UpdateRank(int newRank);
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

private:
    void IdentityUpdated();

    std::string username;
    int rank = 0;
    std::shared_ptr<DuelPlayer> self;
    bool confirmed = false;
};
