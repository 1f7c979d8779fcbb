#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/core/Manager.h"
#include "match/board/GameModeManager.h"
#include "online/backend/BackendAuth.h"
#include "online/leaderboard/Leaderboard.h"
#include "online/location/LocationManager.h"
#include "online/multiplayer/MultiplayerManager.h"

/// Where the leaderboard service's three routes are.
class LeaderboardApiUrls : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<LeaderboardApiUrls>& type);

    std::string updatePlayerUrl;
    std::string getPlayerGlobalUrl;
    std::string getPlayerCountryUrl;
};

/// Rows kept for the boards. Nothing in the game uses it.
class DuelEntryPersistence : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<DuelEntryPersistence>& type);

    void SetGlobal(std::vector<PlayerEntry> entries) { globalLeaderboards = std::move(entries); }
    void SetLocal(std::vector<PlayerEntry> entries) { localLeaderboards = std::move(entries); }

    std::vector<PlayerEntry> globalLeaderboards;
    std::vector<PlayerEntry> localLeaderboards;
};

/// Nothing in the game uses it.
class DuelLeaderboard {};

/// Keeps the global and the country board of duel players: fetches both when the game comes online and when the
/// leaderboard screen opens, the country board again when the country changes, and sends the player's own row when
/// the identity's name or rank was stored, and once an online game's result is counted, so that its wins and losses
/// never lag a game behind. The wins and losses are the server's: the record takes those of the own row that the global
/// board brings, since a row that gives others is refused. So is the duel rank, which the identity takes from the same
/// row unless a rank was written or taken since the board was asked for, or a written one is still unanswered.
class LeaderboardManager : public Manager<LeaderboardManager>,
                           public Stands::Leaderboard<PlayerEntry>::LeaderboardUpdatedListener,
                           public GameModeManager::GameModeListener,
                           public MultiplayerManager::MultiplayerStateListener,
                           public LocationManager::LocationChangedListener,
                           public BackendAuth::LoginListener {
public:
    using Board = Stands::Leaderboard<PlayerEntry>;

    static void Describe(Engine::TypeBuilder<LeaderboardManager>& type);

    void Initialize() override;

    void UpdateLeaderboards();
    /// Sends the own row through the global board, unless there is no identity yet. The outcome is not awaited.
    void SubmitPlayerEntry();
    /// The backend id of the logged-in player, by which the service names the own row; empty before the login.
    static std::string SelfId();

    void OnMultiplayerState(MultiplayerManager::MultiplayerStatus status) override;
    void OnLocationChanged(const LocationInformation& from, const LocationInformation& to) override;
    void OnLogin() override;
    void OnLoginFailed() override {}
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnLeaderboardUpdated(Board& board) override;

    Board& GlobalBoard() { return globalPlayerLeaderboard; }
    Board& CountryBoard() { return countryPlayerLeaderboard; }

    Engine::Ref<LeaderboardApiUrls> urls;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    Stands::Leaderboard<PlayerEntry> globalPlayerLeaderboard;
    Stands::CountryLeaderboard<PlayerEntry> countryPlayerLeaderboard;
    /// The identity's count of rank changes when the global board was last asked for.
    std::uint64_t rankChangesAtFetch = 0;
};
