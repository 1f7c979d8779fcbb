/*
 * Works out what a campaign game pays. The challenger's prizes are noted when the game starts;
 * GetPrizes mixes them with a coin prize for the winner's rank and the common win prizes, then
 * passes the coins through coinAffectSet and labels the list with its source.
 */
#include "economy/prizes/ChallengePrizeManager.h"

#include "economy/prizes/Challenger.h"
#include "economy/prizes/PrizeSet.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameMode.h"
#include "match/board/Profile.h"

ULVARO_REGISTER(ChallengePrizeManager);

void ChallengePrizeManager::Describe(Engine::TypeBuilder<ChallengePrizeManager>& type) {
    type.Field("rankPrizeSet", &ChallengePrizeManager::rankPrizeSet)
        .Field("rankPercentCoinPrizePerChallengerLevel", &ChallengePrizeManager::rankPercentCoinPrizePerChallengerLevel)
        .Field("coinCurrency", &ChallengePrizeManager::coinCurrency)
        .Field("commonWinPrizes", &ChallengePrizeManager::commonWinPrizes);
}

void ChallengePrizeManager::OnGameModeStart(GameMode& gameMode) {
    // Replaces the whole collection, so just the latest game's prizes are kept.
    dueChallengerPrizes = {{gameMode.GameId, Challenger::Of(gameMode).GetPrizes()}};
}

Prize::List ChallengePrizeManager::GetPrizes(const GameResults& gameResults) {
    const auto coinPrize =
        GetCoinPrize(*gameResults.GetOpponentProfile().As<Challenger>(), static_cast<Rank>(gameResults.winner.rank));
    Prize::List prizes = Prize::Mix({dueChallengerPrizes[gameResults.gameId], {coinPrize}, commonWinPrizes});
    Mercantile::CurrencyAmount& coins = CoinsOf(prizes);
    // Done after the mix, on the coin entry that CoinsOf finds first.
    coins.value = coinAffectSet.Pass(coins.FloatValue());
    Prize::SetPrizeSource(prizes, "Challenge");
    return prizes;
}

std::shared_ptr<Prize> ChallengePrizeManager::GetCoinPrize(const Challenger& challenger, Rank rank) const {
    const float percent =
        rankPercentCoinPrizePerChallengerLevel.ScaleTo(static_cast<float>(challenger.ChallengerLevel()));
    const float base = CoinsOf(rankPrizeSet->GetPrizes(rank)).FloatValue();
    // A rank worth 200 coins at 150 percent pays 150 * 200 / 100 = 300.
    return std::make_shared<Prize>(coinCurrency->OfAmount(percent * base / 100));
}

// Gives a reference into the first matching prize, so a write changes that prize though the list
// is const. A list without coins, even an empty one, throws.
Mercantile::CurrencyAmount& ChallengePrizeManager::CoinsOf(const Prize::List& prizes) const {
    for (const auto& prize : prizes) {
        if (prize->type == Prize::Type::Currency && prize->currency.currency == coinCurrency) {
            return prize->currency;
        }
    }
    throw std::logic_error("Every rank of a campaign game must pay coins");
}
