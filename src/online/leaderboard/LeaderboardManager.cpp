#include "online/leaderboard/LeaderboardManager.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"
#include "online/backend/BackendManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"

ULVARO_REGISTER(LeaderboardApiUrls);
ULVARO_REGISTER(DuelEntryPersistence);
ULVARO_REGISTER(LeaderboardManager);

void LeaderboardApiUrls::Describe(Engine::TypeBuilder<LeaderboardApiUrls>& type) {
    type.Base<Engine::Asset>()
        .Field("updatePlayerUrl", &LeaderboardApiUrls::updatePlayerUrl)
        .Field("getPlayerGlobalUrl", &LeaderboardApiUrls::getPlayerGlobalUrl)
        .Field("getPlayerCountryUrl", &LeaderboardApiUrls::getPlayerCountryUrl);
}

void DuelEntryPersistence::Describe(Engine::TypeBuilder<DuelEntryPersistence>& type) {
    type.Base<Engine::Asset>()
        .Field("globalLeaderboards", &DuelEntryPersistence::globalLeaderboards)
        .Field("localLeaderboards", &DuelEntryPersistence::localLeaderboards);
}

void LeaderboardManager::Describe(Engine::TypeBuilder<LeaderboardManager>& type) {
    type.Base<ManagerBase>()
        .Field("urls", &LeaderboardManager::urls)
        .Method("UpdateLeaderboards", &LeaderboardManager::UpdateLeaderboards)
        .Method("SubmitPlayerEntry", &LeaderboardManager::SubmitPlayerEntry);
}

void LeaderboardManager::Initialize() {
    Manager<LeaderboardManager>::Initialize();
    // The board keeps the name and rank that the backend holds.
    MultiplayerIdentity::Stored().Add(*this, [this] { SubmitPlayerEntry(); });
}

void LeaderboardManager::WhenCreated() {
    if (!urls) {
        Engine::Log::Warning("The leaderboards have no addresses");
        return;
    }
    globalPlayerLeaderboard.SetUpdateUrl(urls->updatePlayerUrl);
    globalPlayerLeaderboard.SetGetUrl(urls->getPlayerGlobalUrl);
    countryPlayerLeaderboard.SetGetUrl(urls->getPlayerCountryUrl);
}

void LeaderboardManager::WhenStarted() {
    if (const auto modes = GameModeManager::Instance())
        modes->AddGameModeListener<Duel>(this);
    if (const auto multiplayer = MultiplayerManager::Instance())
        multiplayer->AddMultiplayerStateListener(this);
    if (const auto location = LocationManager::Instance())
        location->AddLocationChangedListener(this);
    if (const auto backend = BackendManager::Instance(); backend && backend->Auth) {
        backend->Auth->AddLoginListener(this);
        if (backend->Auth->IsLoggedIn)
            OnLogin();
    }
}

void LeaderboardManager::UpdateLeaderboards() {
    globalPlayerLeaderboard.UpdateLeaderboard();
    countryPlayerLeaderboard.UpdateLeaderboard();
}

void LeaderboardManager::SubmitPlayerEntry() {
    const std::optional<PlayerEntry> entry = PlayerEntry::MakeSelfEntry();
    if (!entry) {
        Engine::Log::Warning("No identity yet: the own leaderboard row is not sent");
        return;
    }
    globalPlayerLeaderboard.UpdateEntry(*entry);
}

void LeaderboardManager::OnGameModeEnd(GameMode& gameMode, const GameResults& /*gameResults*/) {
    if (!gameMode.HasGameTag(GameTag::Multiplayer))
        return;
    // The statistics count the result among the same listeners, in an order of their own: the row goes a frame later.
    RunAfter(0, [this] { SubmitPlayerEntry(); });
}

std::string LeaderboardManager::SelfId() {
    const auto backend = BackendManager::Instance();
    return backend && backend->Auth ? backend->Auth->BackendId : std::string();
}

void LeaderboardManager::OnMultiplayerState(MultiplayerManager::MultiplayerStatus status) {
    if (status == MultiplayerManager::MultiplayerStatus::Connected)
        UpdateLeaderboards();
}

void LeaderboardManager::OnLocationChanged(const LocationInformation& from, const LocationInformation& to) {
    Engine::Log::Info("Location changed from " + from.countryName + " to " + to.countryName);
    countryPlayerLeaderboard.UpdateLeaderboard();
}

void LeaderboardManager::OnLogin() {
    if (const auto backend = BackendManager::Instance(); backend && backend->Auth)
        Request::Token() = backend->Auth->Token;
}
