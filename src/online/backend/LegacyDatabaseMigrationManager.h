#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/storage/JsonValue.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Promise.h"
#include "online/plexo/SelfSerializer.h"

/// Carries an identity of the game's earlier versions over, once: where the profile names a player of the realtime
/// database and no backend player yet, it signs in to the database anonymously, reads the duel record that the old
/// versions kept at players/(uid)/pI, and tells the online identity, which adopts it.
///
/// It starts by itself when the game starts, and the online session may start it again once it has logged in
/// (`Migrate`). A found record, or a device that has none, ends it for good (`migratedFromLegacyDatabase`); any other
/// failure is tried again after `retrySeconds`, and when the identity asks. An identity waits for the end of an attempt
/// that started after it asked, `attemptSeconds` or less, and is then told of the failure, so that it builds a new
/// record and goes online.
class LegacyDatabaseMigrationManager : public Manager<LegacyDatabaseMigrationManager> {
public:
    struct LegacyUserDataMigrationListener {
        virtual ~LegacyUserDataMigrationListener() = default;
        /// Reads `MigratedUserData` itself: none where the migration failed.
        virtual void OnLegacyUserDataMigration() = 0;
    };

    static void Describe(Engine::TypeBuilder<LegacyDatabaseMigrationManager>& type);

    /// Registers nothing: others find it through the manager's lookup.
    void Initialize() override {}

    /// The profile names a player of the old service, no backend player, and was not migrated yet.
    bool IsAbleToMigrate() const;
    /// Starts an attempt, unless one runs or there is nothing to migrate.
    void Migrate();
    /// Signs in to the database with this installation's anonymous account, as a promise of its uid.
    Core::Net::Promise<std::string> SignInLegacyDatabase();
    /// The old record of the player as its dictionary of short keys; fails with "PLAYER_NOT_FOUND" where there is none.
    Core::Net::Promise<Engine::JsonValue> GetLegacyDatabasePlayerData(const std::string& playerId);

    /// Tells the listener at once where the record is there or there is nothing to migrate; else when the running
    /// attempt ends, or one started now.
    void HandleMigration(Engine::Ref<LegacyUserDataMigrationListener> listener);
    void MigrationComplete(const Engine::JsonValue& record);
    void MigrationFailed();

    void AddLegacyUserDataMigrationListener(Engine::Ref<LegacyUserDataMigrationListener> listener) {
        LegacyUserDataMigrationListeners.Add(listener);
    }
    void RemoveLegacyUserDataMigrationListener(Engine::Ref<LegacyUserDataMigrationListener> listener) {
        LegacyUserDataMigrationListeners.Remove(listener);
    }

    /// The old record under its short keys; none until an attempt found it.
    const std::optional<Engine::JsonValue>& MigratedUserData() const { return migratedUserData; }
    /// The old record read into a record of the identity's type, such as its duel player.
    template <class T>
    std::optional<T> MigratedUserDataAs() const {
        if (!migratedUserData)
            return std::nullopt;
        return SelfSerializer::CreateFrom<T>(&*migratedUserData);
    }

    bool IsMigrating() const { return running; }
    /// Attempts started this run.
    int Attempts() const { return attempts; }

    /// The old data path of a player.
    static std::string LegacyDataPath(const std::string& playerId);

private:
    void WhenStarted() override;
    void Ended(std::uint64_t ended, std::optional<Engine::JsonValue> record, const std::string& failure);
    void Tell();

    Engine::Listeners<LegacyUserDataMigrationListener> LegacyUserDataMigrationListeners;
    std::optional<Engine::JsonValue> migratedUserData;
    /// After a failure that may pass, such as no connection.
    float retrySeconds = 60;
    /// An attempt that has not ended by then counts as failed.
    float attemptSeconds = 10;

    bool running = false;
    /// A listener came while an attempt ran.
    bool askedMeanwhile = false;
    int attempts = 0;
    std::uint64_t attempt = 0;
    std::string retry;
};
