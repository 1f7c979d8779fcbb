/*
 * Keeps the player's duel identity, its name and rank above all, in step with the backend.
 * SynchronizeIdentity starts from a legacy migration, the backend's record or a new identity, and
 * UpdateIdentity then writes the record and confirms the identity once that succeeds. Later
 * changes of name or rank reach the local copy and the listeners only after they are stored, while
 * values that the server keeps against a write are adopted from its refusal.
 * OnlineIdentityReceiver finds the identity through the session at each call, so its users need
 * not hold a pointer to it.
 */
#include "online/multiplayer/MultiplayerIdentity.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Shared.h"
#include "engine/services/GameServices.h"
#include "online/backend/BackendManager.h"
#include "online/backend/BackendPlayer.h"
#include "online/plexo/Optimize.h"
#include "online/plexo/Plexor.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "wire/Backend.h"

namespace {

/// The backend's player, which keeps the duel identity's keys under a group of their own.
BackendPlayer* Backend() {
    const auto manager = BackendManager::Instance();
    if (!manager || !manager->Player)
        return nullptr;
    // Set at each call, so that nothing in this file reads or writes the record before its group
    // is named.
    manager->Player->SetGroupName<DuelPlayer>("dp");
    return manager->Player.get();
}

// Empty without a backend manager or its Auth; the identity then carries an empty backend id.
std::string BackendId() {
    const auto manager = BackendManager::Instance();
    return manager && manager->Auth ? manager->Auth->BackendId : std::string();
}

// A type of its own, so that the shared instance is not mixed up with another signal of the same
// kind.
struct StoredSignal {
    Engine::Signal<> signal;
};

}  // namespace

// Triggered after a write of the username or of the rank has been stored, but not after the whole
// record is written by UpdateIdentity.
Engine::Signal<>& MultiplayerIdentity::Stored() {
    return Engine::Shared<StoredSignal>().signal;
}

// A possible migration goes before the backend's record. Its result is picked up in
// OnLegacyUserDataMigration, which builds a new identity where no migrated data is found. A
// missing backend counts as having no record.
void MultiplayerIdentity::SynchronizeIdentity() {
    const auto migration = LegacyDatabaseMigrationManager::Instance();
    if (migration && migration->IsAbleToMigrate()) {
        migration->HandleMigration(this);
        return;
    }
    if (BackendPlayer* backend = Backend(); backend && backend->IsSelfPresent<DuelPlayer>()) {
        AdoptIdentity(backend->GetSelf<DuelPlayer>());
        return;
    }
    BuildIdentity();
}

void MultiplayerIdentity::OnLegacyUserDataMigration() {
    const auto migration = LegacyDatabaseMigrationManager::Instance();
    if (migration) {
        if (const std::optional<DuelPlayer> migrated = migration->MigratedUserDataAs<DuelPlayer>()) {
            AdoptIdentity(*migrated);
            return;
        }
    }
    BuildIdentity();
}

// The name and the rank are held beside self as well, and UpdateIdentity generates the record from
// those two, so they have to be set before it is called.
void MultiplayerIdentity::AdoptIdentity(const DuelPlayer& duelPlayer) {
    self = std::make_shared<DuelPlayer>(duelPlayer);
    username = duelPlayer.username;
    rank = duelPlayer.Rank();
    UpdateIdentity();
}

void MultiplayerIdentity::BuildIdentity() {
    self = std::make_shared<DuelPlayer>();
    auto* services = Engine::Provided<Engine::GameServices>();
    username = services != nullptr && services->IsAuthenticated() && !services->UserName().empty()
                   ? services->UserName()
                   : GenerateUsername();
    rank = 0;
    UpdateIdentity();
}

std::string MultiplayerIdentity::GenerateUsername() {
    // Starts at 10000 so that the number has five digits without padding, as in "Player#48213".
    return Engine::Format("Player#{}", Engine::Random::Integer(10000, 99999));
}

void MultiplayerIdentity::UpdateIdentity() {
    if (!self)
        return;
    self->GenerateFromProfile(username, rank);
    self->SetPlayerId(BackendId());
    BackendPlayer* backend = Backend();
    if (backend == nullptr)
        return;
    // A refusal is answered with another write only if TakeKeptValues changed something. Once the
    // server's values are held, the same refusal changes nothing and the retries end, where
    // retrying on each failure could go on without end.
    backend->UpdateUser(*self)
        .Then(Engine::TiedTo(*this, [this] { IdentityUpdated(); }))
        .Catch(Engine::TiedTo(*this, [this](const std::string& failure) {
            // The record carries the rank and the highest rank: with the server's, it is taken.
            if (TakeKeptValues(failure))
                UpdateIdentity();
        }));
}

void MultiplayerIdentity::IdentityUpdated() {
    if (CharacterManager::Instance())
        CharacterManager::Player().lastSessionBackendPlayerId = self->Id;
    Engine::Log::Info("Identity updated");
    // Set before the session and the listeners are told, because they may ask at once whether the
    // identity is confirmed.
    confirmed = true;
    if (const auto session = MultiplayerManager::Instance())
        session->OnIdentityConfirmed();
    IdentityUpdatedListeners.Trigger(&IdentityUpdatedListener::OnIdentityUpdated);
}

void MultiplayerIdentity::UpdateUsername(const std::string& newUsername) {
    BackendPlayer* backend = Backend();
    if (backend == nullptr)
        return;
    backend->UpdateUser<DuelPlayer>("username", newUsername, false).Then(Engine::TiedTo(*this, [this, newUsername] {
        // Both copies have to change: self is what others read, and the next UpdateIdentity writes
        // the record from username.
        username = newUsername;
        if (self)
            self->username = newUsername;
        IdentityUpdatedListeners.Trigger(&IdentityUpdatedListener::OnIdentityUpdated);
        UsernameUpdatedListeners.Trigger(&UsernameUpdatedListener::OnUsernameUpdated);
        if (CharacterManager::Instance())
            CharacterManager::Player().changedPlayerUsername = true;
        Stored().Trigger();
    }));
}

void MultiplayerIdentity::UpdateRank(int newRank, std::function<void()> whenStored) {
    BackendPlayer* backend = Backend();
    if (backend == nullptr)
        return;
    // A write that is stored moves rankChanges by 2, once when sent and once when answered, and
    // brings rankWritesAwaited back to where it was. A refusal whose values are adopted moves
    // rankChanges by 3, since AdoptServerRank adds one.
    ++rankWritesAwaited;
    ++rankChanges;
    // Shared by success and failure, so that a refused write does not stay counted as awaited.
    const auto answered = [this] {
        --rankWritesAwaited;
        ++rankChanges;
    };
    const Core::Net::Handler failed =
        backend->UpdateUser<DuelPlayer>("rank", Engine::Format("{}", newRank), false)
            .Then(Engine::TiedTo(*this, [this, answered, newRank, whenStored = std::move(whenStored)] {
                // Comes before the listeners, so that they find this write already counted as
                // answered.
                answered();
                rank = newRank;
                if (self)
                    self->SetRank(newRank);
                IdentityUpdatedListeners.Trigger(&IdentityUpdatedListener::OnIdentityUpdated);
                RankUpdatedListeners.Trigger(&RankUpdatedListener::OnRankUpdated);
                Stored().Trigger();
                // Runs last, when the local rank is set and the listeners have been told; a failed
                // write does not reach it.
                if (whenStored)
                    whenStored();
            }));
    // The local rank has not been touched yet, so there is nothing to undo. Unlike UpdateIdentity,
    // this does not write again after taking the server's values: the rank asked for is dropped.
    failed.Catch(Engine::TiedTo(*this, [this, answered](const std::string& failure) {
        answered();
        TakeKeptValues(failure);
    }));
}

// True only if the identity was changed, which UpdateIdentity takes as its leave to write again.
// Other failures leave everything as it was.
bool MultiplayerIdentity::TakeKeptValues(const std::string& failure) {
    // A failure reads "CONDITION: DETAIL"; only a refusal for the kept values names the server's.
    const std::string condition = std::string(BackendPlayer::kServerKeeps) + ": ";
    BackendPlayer* backend = Backend();
    if (!failure.starts_with(condition) || backend == nullptr)
        return false;
    const std::string refusal = failure.substr(condition.size());
    const std::map<std::string, std::int64_t> held = Wire::Backend::ReadKeptValues(refusal);
    const auto value = [&](std::string_view field) -> std::optional<int> {
        // The refusal names values by their stored keys, so the field has to go through the same
        // shortening and grouping as in the record.
        const auto found = held.find(backend->Group<DuelPlayer>(Optimize<DuelPlayer>::Field(field)));
        // A value that does not fit is treated as not named, since the cast would alter it:
        // 2147483647 is taken, 2147483648 is not.
        if (found == held.end() || found->second < 0 || found->second > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(found->second);
    };
    const std::optional<int> heldRank = value("rank");
    const std::optional<int> heldMaxRank = value("maxRank");
    if (!heldRank && !heldMaxRank) {
        Engine::Log::Warning("The server keeps a value of the duel record that its refusal does not name: " + refusal);
        return false;
    }
    // Where only the highest rank is named, the current rank is passed on and stays.
    return AdoptServerRank(heldRank.value_or(rank), heldMaxRank);
}

bool MultiplayerIdentity::AdoptServerRank(int serverRank, std::optional<int> serverMaxRank) {
    if (!self)
        return false;
    // A highest rank that the server names is taken as it is, even if it is lower. Otherwise the
    // larger of the two known values counts: with 120 held, a server rank of 150 gives 150 and one
    // of 90 leaves 120.
    const std::int64_t maxRank = serverMaxRank.value_or(std::max<std::int64_t>(self->maxRank, serverRank));
    if (rank == serverRank && self->Rank() == serverRank && self->maxRank == maxRank)
        return false;
    Engine::Log::Info(
        Engine::Format("The server holds duel rank {} and highest rank {}, where this identity had {} and {}",
                       serverRank, maxRank, self->Rank(), self->maxRank));
    // The rank is held in two places that have to agree: UpdateIdentity writes from this one,
    // while StoredRank reads the one in self.
    rank = serverRank;
    self->rank = serverRank;
    self->maxRank = maxRank;
    ++rankChanges;
    IdentityUpdatedListeners.Trigger(&IdentityUpdatedListener::OnIdentityUpdated);
    RankUpdatedListeners.Trigger(&RankUpdatedListener::OnRankUpdated);
    return true;
}

// Serializing and parsing carries the player's fields over into the match type. The two ids are
// set afterwards so that parsing cannot replace them, and they are filled in even where there is
// no identity yet.
MatchDuelPlayer MultiplayerIdentity::GetMatchIdentity() const {
    MatchDuelPlayer match;
    if (self)
        match.Parse(self->Serialize());
    match.peerId = Plexor::Auth().UID();
    match.playerFileId = BackendId();
    return match;
}

void MultiplayerIdentity::TriggerUsernameAvailableListeners(const std::string& name, bool available) {
    // Goes through a copy, so that a listener may add or remove listeners while it is being told.
    for (const auto& listener : UsernameAvailableListeners.Copy()) {
        if (available) {
            listener->OnUsernameAvailable(name);
        } else {
            listener->OnUsernameTaken(name);
        }
    }
}

MultiplayerIdentity::Relay::Relay(Engine::Lifetime owner, std::function<void()> run)
    : owner(owner), run(std::move(run)) {}

void MultiplayerIdentity::Relay::OnIdentityUpdated() {
    // A relay can outlive its owner, since dead ones are swept out only when the next is added, so
    // the owner is checked before each run.
    if (owner.IsAlive())
        run();
}

void MultiplayerIdentity::AddRelay(const Engine::Tracked& owner, std::function<void()> run) {
    std::erase_if(relays, [](const std::unique_ptr<Relay>& relay) { return !relay->owner.IsAlive(); });
    // Held by pointer, so that the address given to the listeners stays the same when the vector
    // grows.
    relays.push_back(std::make_unique<Relay>(owner.GetLifetime(), std::move(run)));
    IdentityUpdatedListeners.Add(relays.back().get());
}

// Null without a session, and also where the session's identity is of another type.
MultiplayerIdentity* OnlineIdentityReceiver::Identity() {
    const auto session = MultiplayerManager::Instance();
    return session ? dynamic_cast<MultiplayerIdentity*>(session->GetIdentity()) : nullptr;
}

bool OnlineIdentityReceiver::IsConfirmed() const {
    const MultiplayerIdentity* identity = Identity();
    return identity != nullptr && identity->Confirmed() && identity->Self();
}

bool OnlineIdentityReceiver::IsConnected() const {
    const auto session = MultiplayerManager::Instance();
    return session && session->Status() == MultiplayerManager::MultiplayerStatus::Connected;
}

// Gives 0 for a missing identity as well as for a rank of 0; IsConfirmed tells whether there is
// one.
int OnlineIdentityReceiver::StoredRank() const {
    const MultiplayerIdentity* identity = Identity();
    return identity != nullptr && identity->Self() ? identity->Self()->Rank() : 0;
}

int OnlineIdentityReceiver::StoredMaxRank() const {
    const MultiplayerIdentity* identity = Identity();
    return identity != nullptr && identity->Self()
               ? static_cast<int>(static_cast<std::uint32_t>(identity->Self()->maxRank))
               : 0;
}

std::optional<std::string> OnlineIdentityReceiver::Username() const {
    const MultiplayerIdentity* identity = Identity();
    if (identity == nullptr || !identity->Self())
        return std::nullopt;
    return identity->Username();
}

// Without an identity nothing is written and whenStored is not called, so a caller must not count
// on it.
void OnlineIdentityReceiver::UpdateRank(int rank, std::function<void()> whenStored) {
    if (MultiplayerIdentity* identity = Identity())
        identity->UpdateRank(rank, std::move(whenStored));
}

void OnlineIdentityReceiver::UpdateUsername(const std::string& username) {
    if (MultiplayerIdentity* identity = Identity())
        identity->UpdateUsername(username);
}

void OnlineIdentityReceiver::CheckUsername(const std::string& username,
                                           std::function<void(const std::string& name, bool available)> answer) {
    auto* backend = Engine::Provided<Engine::BackendService>();
    MultiplayerIdentity* identity = Identity();
    if (backend == nullptr || identity == nullptr)
        return;
    // Tied to the identity and not to the receiver that asked, so answer may run after that
    // receiver is gone and has to guard what it captures.
    backend->CheckUsername(username, Engine::TiedTo(*identity, [identity, username, answer = std::move(answer)](
                                                                   const Engine::BackendResult<bool>& result) {
                               // A check that failed says nothing about the name, so neither the
                               // listeners nor the caller get an answer.
                               if (!result.Succeeded())
                                   return;
                               identity->TriggerUsernameAvailableListeners(username, *result.value);
                               if (answer)
                                   answer(username, *result.value);
                           }));
}

// The listener runs at later updates and is not called for one that has already happened. Without
// an identity it is dropped and not kept for later.
void OnlineIdentityReceiver::AddIdentityUpdatedListener(const Engine::Tracked& owner, std::function<void()> listener) {
    MultiplayerIdentity* identity = Identity();
    if (identity == nullptr)
        return;
    identity->AddRelay(owner, std::move(listener));
}
