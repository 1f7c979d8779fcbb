#include "economy/ranks/DuelRankPrizeManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "goods/player/RankedGame.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(DuelRankPrizeManager);

void DuelRankPrizeManager::Describe(Engine::TypeBuilder<DuelRankPrizeManager>& type) {
    type.Base<PrizeManager>();
}

void DuelRankPrizeManager::WhenStarted() {
    PrizeManager::WhenStarted();
    // Listening for good, rather than from each game's end: a win re-applied after a restart is paid then too, and
    // the game's record, not the listening, keeps it to one payment.
    if (const auto rankManager = DuelRankManager::Find()) {
        rankManager->AddRankRedeemedListener(this);
    }
}

Prize::List DuelRankPrizeManager::GetRisePrizes(int fromRank, int toRank) const {
    const auto rankManager = DuelRankManager::Find();
    Prize::List prizes;
    for (const DuelSubRank& reached : rankManager->GetAdvancedDuelSubRanks(fromRank, toRank)) {
        const Prize::List own = reached.GetRankUpPrizes();
        prizes.insert(prizes.end(), own.begin(), own.end());
    }
    prizes = Prize::FilterOutUniqueAndClaimed(prizes);
    Prize::SetPrizeSource(prizes, "Rank Up");
    return prizes;
}

Prize::List DuelRankPrizeManager::GetPrizes(const GameResults& gameResults) {
    // Prepared before the win is redeemed, so the rise is worked out from the rank held at the start.
    const auto rankManager = DuelRankManager::Find();
    const RankedGame* game = rankManager->FindRankedGame(gameResults.gameId);
    if (game == nullptr || !gameResults.IsWinner(CharacterManager::Player())) {
        return {};
    }
    const int reward =
        game->won ? game->rankChange : rankManager->GetWinRankChange(static_cast<Rank>(gameResults.winner.rank));
    return GetRisePrizes(game->heldRank, game->heldRank + reward);
}

void DuelRankPrizeManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    // Nothing is paid until the server holds the redeemed rank.
    if (const auto rankManager = DuelRankManager::Find()) {
        rankManager->AddRankRedeemedListener(this);
    }
}

void DuelRankPrizeManager::OnRankRedeemed() {
    const auto rankManager = DuelRankManager::Find();
    const std::string gameId = rankManager->redeemedGameId;
    const RankedGame* game = rankManager->FindRankedGame(gameId);
    if (game == nullptr || !rankManager->MarkPaid(gameId)) {
        return;
    }
    const Prize::List* stored = StoredPrizes(gameId);
    // The prizes and the mark that they were paid reach the disk in one save.
    ClaimPrizes(stored != nullptr ? *stored : GetRisePrizes(game->heldRank, game->newRank));
    if (const auto persistence = Engine::FindInScene<Cassette::PersistenceManager>()) {
        persistence->Save();
    }
}
