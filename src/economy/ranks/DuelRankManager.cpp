/*
 * Charges, refunds and rewards the player's duel rank, with one `RankedGame` record per game as
 * the source of truth. The start of a game goes to `HoldRank`, and its end goes through
 * `ApplyGameResult` to a refund, a redemption or a repeat of the charge. Each of these changes the
 * record, saves the profile and only then calls `Send`, which copies the figures for the game-over
 * screen and passes the new rank to the online identity. Repeated calls find the stored record and
 * send it again without computing a second change. For a win, the identity's answer arrives in
 * `OnRankUpdated`, which tells the listeners.
 */
#include "economy/ranks/DuelRankManager.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "goods/player/RankedGame.h"
#include "match/board/Duel.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/OnlineIdentity.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(DuelRankManager);

void DuelRankManager::RankReward::Describe(Engine::TypeBuilder<RankReward>& type) {
    type.Field("rank", &RankReward::rank).Field("value", &RankReward::value);
}

void DuelRankManager::Describe(Engine::TypeBuilder<DuelRankManager>& type) {
    type.Field("forfeitConsequence", &DuelRankManager::forfeitConsequence, Engine::AtLeast{0})
        .Field("rankRewards", &DuelRankManager::rankRewards)
        .Field("testRank", &DuelRankManager::testRank, Zekko::TestHookAttribute{})
        .Field("testRankValue", &DuelRankManager::testRankValue, Zekko::TestHookAttribute{})
        .Field("testMaxRankValue", &DuelRankManager::testMaxRankValue, Zekko::TestHookAttribute{})
        .Field("duelRankList", &DuelRankManager::duelRankList)
        .Field("heldRank", &DuelRankManager::heldRank, Engine::Transient{})
        .Field("rankChange", &DuelRankManager::rankChange, Engine::Transient{})
        .Field("newRank", &DuelRankManager::newRank, Engine::Transient{});
}

Engine::Ref<DuelRankManager> DuelRankManager::Find() {
    return Engine::FindInScene<DuelRankManager>(Engine::Include::Inactive);
}

std::vector<DuelRankManager::RankReward> DuelRankManager::StakedRewards() {
    std::vector<RankReward> rewards;
    for (std::size_t rank = 0; rank < DuelStakes::kWinRewards.size(); ++rank) {
        // The position in the stakes table is the point rank's numeric value, so the order of that
        // table and of the `Rank` enum must agree.
        rewards.push_back({static_cast<::Rank>(rank), static_cast<int>(DuelStakes::kWinRewards[rank])});
    }
    return rewards;
}

void DuelRankManager::WhenLoaded() {
    if (!duelRankList) {
        throw std::invalid_argument("A duel rank manager needs its list of tiers");
    }
    // The server keeps every rank by the stakes of the rules; a table of content's own would part the two.
    const bool staked = forfeitConsequence == DuelStakes::kForfeitConsequence &&
                        std::ranges::all_of(rankRewards, [](const RankReward& reward) {
                            return reward.value == DuelStakes::Reward(static_cast<int>(reward.rank));
                        });
    if (!staked) {
        throw std::invalid_argument("A duel rank manager's stakes differ from those that the server pays by");
    }
}

void DuelRankManager::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Multiplayer);
}

OnlineIdentity* DuelRankManager::Identity() {
    return Engine::Provided<OnlineIdentity>();
}

bool DuelRankManager::IsIdentityConfirmed() const {
    const OnlineIdentity* identity = Identity();
    return identity != nullptr && identity->IsConfirmed();
}

int DuelRankManager::Rank() const {
    // The override affects only what is read through here and `MaxRank`. `HoldRank` takes the
    // identity's stored rank instead, so a test value is never charged to a game.
    if (testRank) {
        return testRankValue;
    }
    const OnlineIdentity* identity = Identity();
    return identity != nullptr ? identity->StoredRank() : 0;
}

int DuelRankManager::MaxRank() const {
    if (testRank) {
        return testMaxRankValue;
    }
    const OnlineIdentity* identity = Identity();
    return identity != nullptr ? identity->StoredMaxRank() : 0;
}

int DuelRankManager::GetLossRankChange(int rank) const {
    // The charge is capped at the points held, so it cannot push a rank below zero: with a
    // consequence of 30, a rank of 100 loses 30, a rank of 12 loses 12, and a rank of zero or less
    // loses nothing.
    return -std::min(forfeitConsequence, std::max(rank, 0));
}

int DuelRankManager::GetWinRankChange(::Rank pointRank) const {
    const auto reward = std::ranges::find(rankRewards, pointRank, &RankReward::rank);
    if (reward == rankRewards.end()) {
        Engine::Log::Error(Engine::Format("No duel rank reward for point rank {}: the win earns nothing",
                                          static_cast<int>(pointRank)));
        return 0;
    }
    return reward->value;
}

std::vector<DuelSubRank> DuelRankManager::GetAdvancedDuelSubRanks(int fromRank, int toRank) const {
    std::vector<DuelSubRank> advanced;
    if (duelRankList->AreInSameRank(fromRank, toRank)) {
        return advanced;
    }
    const DuelSubRank target = duelRankList->GetDuelSubRank(toRank);
    DuelSubRank current = duelRankList->GetDuelSubRank(fromRank);
    // The walk only climbs, so it expects `toRank` to be the higher of the two. It leaves out the
    // starting sub-rank and includes the target: from the lowest of three sub-ranks to the
    // highest, it returns the middle one and then the highest.
    while (static_cast<int>(advanced.size()) < kMostAdvancedSubRanks) {
        current = duelRankList->GetNextDuelSubRank(current);
        if (current.IsNull()) {
            break;
        }
        advanced.push_back(current);
        if (current.subRank == target.subRank) {
            break;
        }
    }
    return advanced;
}

RankedGame* DuelRankManager::Record(const std::string& gameId) {
    std::vector<RankedGame>& games = CharacterManager::Player().rankedGames;
    const auto found = std::ranges::find(games, gameId, &RankedGame::gameId);
    // The pointer leads into the player's vector, so it holds only until a record is added or
    // erased there.
    return found == games.end() ? nullptr : &*found;
}

const RankedGame* DuelRankManager::FindRankedGame(const std::string& gameId) const {
    return const_cast<DuelRankManager*>(this)->Record(gameId);
}

void DuelRankManager::SaveProfile() {
    if (const auto persistence = Engine::FindInScene<Cassette::PersistenceManager>()) {
        persistence->Save();
    }
}

void DuelRankManager::Send(const RankedGame& game) {
    // The figures are copied before the identity is looked up, so the game-over screen has them
    // even when nothing can be sent.
    heldRank = game.heldRank;
    rankChange = game.rankChange;
    newRank = game.newRank;
    OnlineIdentity* identity = Identity();
    if (identity == nullptr) {
        return;
    }
    if (!game.won) {
        identity->UpdateRank(game.newRank, {});
        return;
    }
    // Set ahead of the request, because `OnRankUpdated` ignores any game that is not the pending
    // one and the answer could come before `UpdateRank` returns. The callback holds its own copy
    // of the id, as the record may have moved or been dropped by then.
    pendingGameId = game.gameId;
    identity->UpdateRank(game.newRank, Engine::TiedTo(*this, [this, gameId = game.gameId] { OnRankUpdated(gameId); }));
}

void DuelRankManager::HoldRank(const std::string& gameId) {
    // A redemption still awaited belongs to an earlier game, which may no longer be confirmed.
    pendingGameId.clear();
    if (const RankedGame* known = Record(gameId)) {
        Send(*known);
        return;
    }
    const OnlineIdentity* identity = Identity();
    if (identity == nullptr) {
        Engine::Log::Warning("A ranked game started with no online identity: its rank is not charged");
        return;
    }
    RankedGame game{.gameId = gameId, .heldRank = identity->StoredRank()};
    game.rankChange = GetLossRankChange(game.heldRank);
    game.newRank = game.heldRank + game.rankChange;
    std::vector<RankedGame>& games = CharacterManager::Player().rankedGames;
    games.push_back(game);
    if (games.size() > kRankedGamesKept) {
        // The oldest records are at the front, so the 21st game pushes out the first. `game` is a
        // separate copy, which keeps it usable for `Send` after the vector has changed.
        games.erase(games.begin(), games.end() - kRankedGamesKept);
    }
    // The charge reaches the disk before the server, so a kill in between never charges the game again.
    SaveProfile();
    Send(game);
}

void DuelRankManager::ApplyGameResult(const GameResults& gameResults) {
    if (gameResults.isNoContest) {
        RefundRank(gameResults.gameId);
    } else if (gameResults.IsWinner(CharacterManager::Player())) {
        RedeemRank(gameResults.gameId, static_cast<::Rank>(gameResults.winner.rank));
    } else if (const RankedGame* game = Record(gameResults.gameId)) {
        // The charge stands as the loss, and is sent once more: the server takes the charge only once the duel has
        // begun on its side too, which can come after this game's start, as when the opponent accepts a rematch late.
        Send(*game);
    }
}

void DuelRankManager::RefundRank(const std::string& gameId) {
    RankedGame* game = Record(gameId);
    // A game already redeemed as a win is not turned back into a draw. Refunding twice is
    // harmless, since `newRank` is set from `heldRank` rather than added to.
    if (game == nullptr || game->won) {
        return;
    }
    game->rankChange = 0;
    game->newRank = game->heldRank;
    SaveProfile();
    Send(*game);
}

void DuelRankManager::RedeemRank(const std::string& gameId, ::Rank pointRank) {
    RankedGame* game = Record(gameId);
    if (game == nullptr) {
        Engine::Log::Warning("A ranked win was never charged, so its rank is left as it is: " + gameId);
        return;
    }
    // The `won` flag makes the reward count once; a later call skips to `Send` with the stored
    // figures. Example: a rank of 100 charged 30 is stored as 70, and a win worth 50 then makes it
    // 150, not 120.
    if (!game->won) {
        // Refund what the start charged and add the reward, from the rank held then: a charge that never reached
        // the server is not refunded on top of it.
        game->rankChange = GetWinRankChange(pointRank);
        game->newRank = game->heldRank + game->rankChange;
        game->won = true;
        SaveProfile();
    }
    Send(*game);
}

void DuelRankManager::OnRankUpdated(const std::string& gameId) {
    // An answer for an earlier game, or a second answer for the same one, stops here, because the
    // pending id is cleared on the first.
    if (gameId != pendingGameId) {
        return;
    }
    pendingGameId.clear();
    if (RankedGame* game = Record(gameId)) {
        game->redeemed = true;
    }
    // Listeners can read which game was redeemed, so the id is set before they run. Saving comes
    // after them, so that changes they make to the profile, such as a `MarkPaid`, are stored as
    // well.
    redeemedGameId = gameId;
    TriggerRankRedeemedListeners();
    SaveProfile();
}

bool DuelRankManager::MarkPaid(const std::string& gameId) {
    RankedGame* game = Record(gameId);
    // Only a won game can be paid, and only the first call returns true, so a caller should hand
    // out prizes on true alone. The flag is set in memory without a save here.
    if (game == nullptr || !game->won || game->paid) {
        return false;
    }
    game->paid = true;
    return true;
}

void DuelRankManager::OnGameModeStart(GameMode& gameMode) {
    HoldRank(gameMode.GameId);
}

void DuelRankManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& gameResults) {
    ApplyGameResult(gameResults);
}
