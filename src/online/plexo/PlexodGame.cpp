/*
 * Holds what a game session does whatever its link: it addresses actions, times sync barriers,
 * reads the player table and tells listeners. Work from other threads enters through OnMain, which
 * queues it with PlexoManager, so listeners and timer maps are touched on the main thread alone.
 * Only the player table and the limit are read under the lock, and readers get copies. A barrier
 * goes from SyncTrackTimeout to either SyncComplete or CancelSync, with SyncWarning and
 * SyncTimeout firing in between if it takes too long.
 */
#include "online/plexo/PlexodGame.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "online/plexo/PlexoManager.h"

namespace {

/// The manager's settings, or their defaults where there is none.
float WarningSeconds() {
    return static_cast<float>(PlexoManager::Instance()->syncWarningTimeout);
}

float ExpirySeconds() {
    return static_cast<float>(PlexoManager::Instance()->syncExpiryTimeout);
}

}  // namespace

void PlexodGame::Describe(Engine::TypeBuilder<PlexodGame>& type) {
    type.Base<Expirable>();
}

PlexodGame::PlexodGame() = default;

// Queued runs share this flag and may outlive the session; once it is false they return without
// touching the dead object.
PlexodGame::~PlexodGame() {
    *alive = false;
}

void PlexodGame::OnMain(std::function<void(PlexodGame&)> work) {
    // The flag is captured by shared pointer and read before `this` is used. That holds only if
    // the session is destroyed on the main thread, where the runs execute.
    PlexoManager::SavedRun([alive = alive, this, work = std::move(work)] {
        if (*alive)
            work(*this);
    });
}

Core::Net::Promise<> PlexodGame::SendAction(ActionInfo& actionInfo, bool includeSelf) {
    // Checked first, so an unregistered record type throws before an envelope is made or anything
    // is sent.
    actionInfo.AssertInDefaultAssembly();
    Action action = Action::CreateNewAction(actionInfo, static_cast<int>(PlayerIds().size()), LocalId());
    action.SetReceivers(includeSelf ? PlayerIds() : GetSyncReceivers(LocalId()));
    return SendActionRelay(action);
}

std::int64_t PlexodGame::Limit() const {
    const std::scoped_lock guard(lock);
    return limit;
}

std::vector<std::string> PlexodGame::PlayerIds() const {
    const std::scoped_lock guard(lock);
    std::vector<std::string> ids;
    ids.reserve(players.size());
    // The map is ordered by key, so the ids come out sorted rather than in order of joining.
    for (const auto& [id, info] : players)
        ids.push_back(id);
    return ids;
}

std::map<std::string, Engine::JsonValue> PlexodGame::Players() const {
    const std::scoped_lock guard(lock);
    return players;
}

std::vector<std::string> PlexodGame::GetSyncReceivers(const std::string& senderId) const {
    // No lock is taken here, because PlayerIds takes it and std::mutex is not recursive; the erase
    // works on a private copy.
    std::vector<std::string> ids = PlayerIds();
    std::erase(ids, senderId);
    return ids;
}

Engine::JsonValue PlexodGame::PlayerInfo(const std::string& playerId) const {
    const std::scoped_lock guard(lock);
    const auto found = players.find(playerId);
    return found == players.end() ? Engine::JsonValue() : found->second;
}

void PlexodGame::SyncTrackTimeout(const std::string& syncId) {
    const auto alive = this->alive;
    // Both timers are queued at once and run independently. With the default settings the barrier
    // is late after about 1 second and expired after about 10, plus the wait for their turns in
    // the queue.
    const std::string warning = PlexoManager::SavedRun(
        [alive, this, syncId] {
            if (*alive)
                SyncWarning(syncId);
        },
        WarningSeconds());
    const std::string expiry = PlexoManager::SavedRun(
        [alive, this, syncId] {
            if (*alive)
                SyncTimeout(syncId);
        },
        ExpirySeconds());
    // The run ids are kept so that completing or cancelling the barrier can abort whichever timer
    // has not fired.
    WarningIds[syncId] = warning;
    ExpiryIds[syncId] = expiry;
    Engine::Log::Info("Timeouts initiated for " + syncId + ", warning: " + warning + ", expiry: " + expiry);
}

void PlexodGame::SyncWarning(const std::string& syncId) {
    Engine::Log::Info("Sync late for " + syncId);
    // This timer has fired, so its id is dropped and nothing is left to abort; the expiry timer
    // keeps running.
    WarningIds.erase(syncId);
    // Already on the main thread, but queued once more, so listeners hear of it behind whatever
    // arrived earlier.
    OnMain([syncId](PlexodGame& game) { game.TriggerSyncLateListeners(syncId); });
}

void PlexodGame::SyncTimeout(const std::string& syncId) {
    ExpiryIds.erase(syncId);
    OnMain([syncId](PlexodGame& game) { game.TriggerSyncExpiredListeners(syncId); });
}

void PlexodGame::SyncComplete(const std::string& syncId) {
    OnMain([syncId](PlexodGame& game) {
        // The timers end before the listeners hear of it. A listener that starts the same barrier
        // again from OnSync would otherwise have its new timers aborted here.
        game.TerminateSyncWarning(syncId);
        game.TerminateSyncTimeout(syncId);
        game.TriggerSyncListeners(syncId);
    });
}

// Unlike SyncComplete this acts at once and tells no listener.
void PlexodGame::CancelSync(const std::string& id) {
    TerminateSyncWarning(id);
    TerminateSyncTimeout(id);
}

void PlexodGame::TerminateSyncWarning(const std::string& syncId) {
    Engine::Log::Info("Got command to terminate " + syncId + " warning");
    const auto found = WarningIds.find(syncId);
    // Normal when the warning has already fired, or when this device never started timers for the
    // barrier.
    if (found == WarningIds.end()) {
        Engine::Log::Info("Warning ids don't contain " + syncId);
        return;
    }
    PlexoManager::Abort(found->second);
    WarningIds.erase(found);
    Engine::Log::Info("Aborted and removed " + syncId);
}

void PlexodGame::TerminateSyncTimeout(const std::string& syncId) {
    const auto found = ExpiryIds.find(syncId);
    if (found == ExpiryIds.end())
        return;
    // Aborted before the erase, which would invalidate the iterator that holds the run id.
    PlexoManager::Abort(found->second);
    ExpiryIds.erase(found);
}

void PlexodGame::AddTyped(const std::string& type, Engine::Ref<TypedActionListener> listener) {
    // Uniqueness is per type name: the same listener may stand under two types and hears each.
    if (typedActionListeners.ContainsKey(type) && std::ranges::count(typedActionListeners[type], listener) > 0)
        return;
    typedActionListeners.AddTo(type, listener);
}

void PlexodGame::RemoveTyped(const std::string& type, Engine::Ref<TypedActionListener> listener) {
    if (typedActionListeners.ContainsKey(type))
        typedActionListeners.RemoveFrom(type, listener);
}

void PlexodGame::TriggerActionPerformedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                                 const std::string& provider) {
    if (typedActionListeners.ContainsKey(type)) {
        // Typed listeners come before the general ones. The loop runs over a copy, so a listener
        // may add or remove others during its call; one removed that way is still called in this
        // pass.
        for (const auto& listener : std::vector(typedActionListeners[type])) {
            // The reference is weak and is resolved just before each call, since an earlier
            // listener may have destroyed this one.
            if (TypedActionListener* typed = listener.Get())
                typed->Performed(actionInfo, provider);
        }
    }
    for (const auto& listener : actionListeners.Copy())
        listener->OnActionPerformed(type, actionInfo, provider);
}

void PlexodGame::TriggerActionSyncedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                              const std::string& provider) {
    if (typedActionListeners.ContainsKey(type)) {
        for (const auto& listener : std::vector(typedActionListeners[type])) {
            if (TypedActionListener* typed = listener.Get())
                typed->Synced(actionInfo, provider);
        }
    }
    for (const auto& listener : actionListeners.Copy())
        listener->OnActionSynced(type, actionInfo, provider);
}

void PlexodGame::TriggerSyncListeners(const std::string& syncId) {
    for (const auto& listener : syncListeners.Copy())
        listener->OnSync(syncId);
}

void PlexodGame::TriggerActionRefusedListeners(const std::string& provider, const std::string& reason) {
    // Only general listeners hear refusals; a refused action comes with no type or record by which
    // to pick typed ones.
    for (const auto& listener : actionListeners.Copy())
        listener->OnActionRefused(provider, reason);
}

void PlexodGame::TriggerSyncLateListeners(const std::string& syncId) {
    for (const auto& listener : syncListeners.Copy())
        listener->OnSyncLate(syncId);
}

void PlexodGame::TriggerSyncExpiredListeners(const std::string& syncId) {
    for (const auto& listener : syncListeners.Copy())
        listener->OnSyncExpired(syncId);
}

void PlexodGame::TriggerPlayerAddedListeners(const std::string& playerId) {
    // Only the id is passed. A listener that asks PlayerInfo for the record sees the table as it
    // is by then, and gets null if the player has already gone.
    for (const auto& listener : playerListeners.Copy())
        listener->OnPlayerAdded(playerId);
}

void PlexodGame::TriggerPlayerRemovedListeners(const std::string& playerId) {
    for (const auto& listener : playerListeners.Copy())
        listener->OnPlayerRemoved(playerId);
}

void PlexodGame::TriggerGameInfoUpdatedListeners(const std::string& name, const Engine::JsonValue& data) {
    // Every listener hears every name and has to pick out its own.
    for (const auto& listener : gameInfoListeners.Copy())
        listener->OnGameInfoUpdated(name, data);
}

void PlexodGame::TriggerReconnectingListeners() {
    for (const auto& listener : reconnectListeners.Copy())
        listener->OnReconnecting();
}

void PlexodGame::TriggerReconnectedListeners() {
    for (const auto& listener : reconnectListeners.Copy())
        listener->OnReconnected();
}

void PlexodGame::TriggerReconnectingFailedListeners() {
    for (const auto& listener : reconnectListeners.Copy())
        listener->OnReconnectingFailed();
}
