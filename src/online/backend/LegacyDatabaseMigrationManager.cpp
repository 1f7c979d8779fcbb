/*
 * Runs the carry-over as numbered attempts: sign in, read the record, and end in one place,
 * whether by record, failure or time limit. The end either stores the record, gives up for good,
 * starts a new attempt at once or sets a timer for one. Listeners wait in a list that is emptied
 * when they are told, so each registration is answered once. The profile's flag and the stored
 * record decide whether another attempt may start.
 */
#include "online/backend/LegacyDatabaseMigrationManager.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Timer.h"
#include "online/plexo/DatabaseExtensions.h"
#include "online/plexo/Matcher.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(LegacyDatabaseMigrationManager);

void LegacyDatabaseMigrationManager::Describe(Engine::TypeBuilder<LegacyDatabaseMigrationManager>& type) {
    type.Base<ManagerBase>()
        .Field("retrySeconds", &LegacyDatabaseMigrationManager::retrySeconds, Engine::AboveZero{})
        .Field("attemptSeconds", &LegacyDatabaseMigrationManager::attemptSeconds, Engine::AboveZero{})
        .Method("Migrate", &LegacyDatabaseMigrationManager::Migrate);
}

bool LegacyDatabaseMigrationManager::IsAbleToMigrate() const {
    const PlayerProfile& profile = CharacterManager::Player();
    return !profile.lastSessionPlayerId.empty() && profile.lastSessionBackendPlayerId.empty() &&
           !profile.migratedFromLegacyDatabase;
}

void LegacyDatabaseMigrationManager::WhenStarted() {
    if (IsAbleToMigrate())
        Migrate();
}

std::string LegacyDatabaseMigrationManager::LegacyDataPath(const std::string& playerId) {
    return DatabaseReference::ChildOf(DatabaseReference::ChildOf("players", playerId), "pI");
}

void LegacyDatabaseMigrationManager::Migrate() {
    // One attempt at a time, and none once a record is held, even while the profile would still
    // allow it.
    if (running || migratedUserData || !IsAbleToMigrate())
        return;
    if (!Engine::Provided<Engine::DatabaseService>()) {
        Engine::Log::Warning("The game has no database to migrate the old account from");
        return;
    }
    // A call can come before the waiting retry fires. Dropping that timer keeps at most one retry
    // pending.
    Core::Timer::Abort(retry);
    running = true;
    askedMeanwhile = false;
    ++attempts;
    // The callbacks below carry this number, so that an answer can be matched to the attempt that
    // asked for it.
    const std::uint64_t current = ++attempt;
    DatabaseExtensions::Database().GoOnline();

    // Failures of the sign-in and of the read both pass into this promise, so that one handler
    // ends the attempt for either.
    Core::Net::Promise<> chain;
    chain.Catch(
        Engine::TiedTo(*this, [this, current](const std::string& failure) { Ended(current, std::nullopt, failure); }));
    SignInLegacyDatabase().Pass(chain).Then(Engine::TiedTo(*this, [this, current, chain](const std::string& uid) {
        GetLegacyDatabasePlayerData(uid).Pass(chain).Then(
            Engine::TiedTo(*this, [this, current](const Engine::JsonValue& record) { Ended(current, record, ""); }));
    }));
    // The link ends every request in time; this only makes sure of it.
    Core::Timer::Run(Engine::TiedTo(*this, [this, current] { Ended(current, std::nullopt, Fail::TimeOut); }),
                     attemptSeconds);
}

Core::Net::Promise<std::string> LegacyDatabaseMigrationManager::SignInLegacyDatabase() {
    Core::Net::Promise<std::string> promise;
    // Turns the callback into a promise. A failed sign-in is reported as a missing connection,
    // which leaves the migration open for a retry.
    DatabaseExtensions::Database().SignInAnonymously([promise](const Engine::DatabaseResult& result) {
        if (result.Faulted())
            return promise.CallException(Fail::NoConnection, result.error);
        promise.Call(result.uid);
    });
    return promise;
}

Core::Net::Promise<Engine::JsonValue> LegacyDatabaseMigrationManager::GetLegacyDatabasePlayerData(
    const std::string& playerId) {
    Core::Net::Promise<Engine::JsonValue> promise;
    DatabaseExtensions::Get<Dictionary>({.path = LegacyDataPath(playerId), .query = std::nullopt})
        .Pass(promise)
        .Then([promise](const std::optional<Dictionary>& data) {
            // An answer without data becomes its own failure, because the end of the attempt
            // treats a missing player as final and other failures as passing.
            if (!data)
                return promise.CallException(Fail::PlayerNotFound);
            promise.Call(data->entries);
        });
    return promise;
}

void LegacyDatabaseMigrationManager::Ended(std::uint64_t ended, std::optional<Engine::JsonValue> record,
                                           const std::string& failure) {
    // The time limit is not called off when an attempt ends sooner, and an answer may come after
    // it. If attempt 1 times out and attempt 2 is running, a late answer to 1 fails the test 1 ==
    // 2 and is dropped.
    if (ended != attempt || !running)
        return;
    // Cleared before anything is told or restarted, since Migrate returns at once while it is set.
    running = false;
    if (auto* database = Engine::Provided<Engine::DatabaseService>())
        database->GoOffline();
    if (record) {
        Engine::Log::Info("Migrated the player of the old database");
        return MigrationComplete(*record);
    }
    Engine::Log::Warning("The old database's player was not migrated: " + failure);
    // Compared by its beginning, so that details after the code do not matter.
    if (failure.starts_with(Fail::PlayerNotFound)) {
        // Nothing to carry over on this device, now or later.
        CharacterManager::Player().migratedFromLegacyDatabase = true;
    } else if (askedMeanwhile) {
        // The identity asked while an attempt made before the login ran: it gets one of its own.
        askedMeanwhile = false;
        // Returns without telling anyone: the listeners stay registered for the end of the new
        // attempt.
        return Migrate();
    } else {
        // The listeners are told of the failure below and do not wait for this retry. A record it
        // finds later is kept for whoever asks next.
        retry = Core::Timer::Run(Engine::TiedTo(*this, [this] { Migrate(); }), retrySeconds);
    }
    MigrationFailed();
}

void LegacyDatabaseMigrationManager::MigrationComplete(const Engine::JsonValue& record) {
    // Stored before the telling, because listeners read the record from here and are not handed
    // it.
    migratedUserData = record;
    Tell();
}

void LegacyDatabaseMigrationManager::MigrationFailed() {
    Tell();
}

void LegacyDatabaseMigrationManager::HandleMigration(Engine::Ref<LegacyUserDataMigrationListener> listener) {
    if (!listener)
        return;
    // Added before an attempt is started, so that even one that ends within the call reaches this
    // listener.
    AddLegacyUserDataMigrationListener(listener);
    // An attempt that failed at start, before the login, is made again now; it keeps the identity waiting no longer
    // than an attempt may last.
    if (running) {
        askedMeanwhile = true;
        return;
    }
    if (!migratedUserData)
        Migrate();
    // Not running here means that no attempt was started or that it has already ended, so nothing
    // later would answer the listener.
    if (!running)
        Tell();
}

void LegacyDatabaseMigrationManager::Tell() {
    // The list is copied and emptied before the calls, so a listener that registers again while
    // being told is kept for the next time.
    const auto told = LegacyUserDataMigrationListeners.Copy();
    LegacyUserDataMigrationListeners.Clear();
    // The profile is marked only when someone is there to take the record. If it was found with no
    // listener waiting, the profile stays open to migration until one asks.
    if (migratedUserData && !told.empty()) {
        // Handed to the identity, which keeps it from now on.
        CharacterManager::Player().migratedFromLegacyDatabase = true;
    }
    for (const auto& listener : told) {
        if (listener)
            listener->OnLegacyUserDataMigration();
    }
}
