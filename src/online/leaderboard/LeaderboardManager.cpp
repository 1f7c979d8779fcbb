/*
 * Ties the two boards to the events that make them stale and brings the local record in line with
 * the server's. WhenCreated hands the boards their addresses and WhenStarted subscribes to game
 * modes, connection, location and login; from then on the callbacks drive the work. A connection
 * fetches both boards, a new country fetches the country board again, and a finished multiplayer
 * game or a stored identity sends the own row. The global board's answer comes back through
 * OnLeaderboardUpdated, which copies the own row's figures into local state. OnLogin must run
 * before a request goes out if that request is to carry the login's token.
 */
#include "online/leaderboard/LeaderboardManager.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"
#include "online/backend/BackendManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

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
    // Of the two, only the global board gets this listener and an update address: own rows go out
    // through it, and the country board is only read.
    globalPlayerLeaderboard.AddLeaderboardUpdatedListener(this);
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
        // The login may already be complete when the listener is added, so the token is then taken
        // at once.
        if (backend->Auth->IsLoggedIn)
            OnLogin();
    }
}

namespace {

// Null without a multiplayer manager, and also when its identity is of another type, so callers
// test the result before using it.
MultiplayerIdentity* Identity() {
    const auto session = MultiplayerManager::Instance();
    return session ? dynamic_cast<MultiplayerIdentity*>(session->GetIdentity()) : nullptr;
}

}  // namespace

void LeaderboardManager::UpdateLeaderboards() {
    // The count is taken before the request goes out. With 4 here and 5 when the board arrives, a
    // rank changed in between, and OnLeaderboardUpdated leaves the row's rank alone.
    if (const MultiplayerIdentity* identity = Identity())
        rankChangesAtFetch = identity->RankChanges();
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

// Finds the own row by the backend id and treats the rank first, because the early return for an
// equal record would otherwise skip it.
void LeaderboardManager::OnLeaderboardUpdated(Board& board) {
    // A game that the server did not count, such as one whose search a restart of the server forgot, or one whose
    // opponent left before it began there, would otherwise part the two for good.
    const std::string self = SelfId();
    const auto own = std::ranges::find(board.Entries(), self, &PlayerEntry::userId);
    // A row that came without a userId keeps an empty one and would match an empty own id, so a
    // match alone does not prove that the row is the player's.
    if (self.empty() || own == board.Entries().end() || !CharacterManager::Instance())
        return;
    // The row may have been read before a rank that the identity has since written or taken, or before the answer to
    // one still on its way: that rank stands, and the next board brings the server's.
    MultiplayerIdentity* identity = Identity();
    // rankChangesAtFetch describes the latest fetch only, hence the comparison of the fetch
    // counts: with 2 sent and 1 shown, the saved count would belong to another answer. The bounds
    // let the 64-bit rank fit the int: 3,000,000,000 is left out, and so is a negative one.
    if (identity != nullptr && &board == &globalPlayerLeaderboard &&
        board.FetchShown() == globalPlayerLeaderboard.FetchesSent() && identity->RankChanges() == rankChangesAtFetch &&
        !identity->RankWriteAwaited() && own->rank >= 0 && own->rank <= INT32_MAX) {
        identity->AdoptServerRank(static_cast<int>(own->rank));
    }
    GameStats& stats = CharacterManager::Player().multiplayerStats;
    if (stats.wins == own->wins && stats.losses == own->losses)
        return;
    Engine::Log::Info(Engine::Format("The server counts {} wins and {} losses, where this record had {} and {}",
                                     own->wins, own->losses, stats.wins, stats.losses));
    stats.wins = own->wins;
    stats.losses = own->losses;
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
    // The global board does not depend on the place, so it is not fetched again and
    // rankChangesAtFetch still matches it.
    countryPlayerLeaderboard.UpdateLeaderboard();
}

void LeaderboardManager::OnLogin() {
    // Request reads this shared token when it sends, so a request already on its way keeps the
    // header it left with.
    if (const auto backend = BackendManager::Instance(); backend && backend->Auth)
        Request::Token() = backend->Auth->Token;
}
