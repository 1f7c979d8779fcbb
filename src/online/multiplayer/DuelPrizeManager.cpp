/*
 * Works out what a won online duel pays. `GetPrizes` starts from the prizes for the winner's point
 * rank, passes them through `Scale` once per configured scaler, and then adds the common prizes,
 * which therefore stay unscaled. The duel ranks come from the local identity and from the opponent
 * of the session's current duel.
 */
#include "online/multiplayer/DuelPrizeManager.h"

#include <algorithm>

#include "economy/prizes/PrizeSet.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Currency.h"
#include "match/modes/GameResults.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/RemoteDuel.h"

ULVARO_REGISTER(DuelPrizeManager);

void DuelPrizeManager::DuelPrizeCurrencyScaler::Describe(Engine::TypeBuilder<DuelPrizeCurrencyScaler>& type) {
    type.Field("currency", &DuelPrizeCurrencyScaler::currency)
        .Field("duelRankDifferenceMultiplier", &DuelPrizeCurrencyScaler::duelRankDifferenceMultiplier)
        .Field("duelRankMultiplier", &DuelPrizeCurrencyScaler::duelRankMultiplier);
}

void DuelPrizeManager::Describe(Engine::TypeBuilder<DuelPrizeManager>& type) {
    type.Field("rankPrizes", &DuelPrizeManager::rankPrizes)
        .Field("duelPrizeCurrencyScalers", &DuelPrizeManager::duelPrizeCurrencyScalers)
        .Field("commonWinPrizes", &DuelPrizeManager::commonWinPrizes);
}

Prize::List DuelPrizeManager::Scale(const Prize::List& prizes, const DuelPrizeCurrencyScaler& scaler, float rank,
                                    float opponentRank) {
    Prize::List scaled;
    std::vector<std::shared_ptr<Prize>> appended;
    for (const auto& prize : prizes) {
        // Null entries, other prize types and other currencies pass through unchanged, and so does
        // the whole list when the scaler has no currency.
        if (prize && prize->type == Prize::Type::Currency && scaler.currency &&
            prize->currency.currency == scaler.currency) {
            // With a rank multiplier of 0.1, a difference multiplier of 0.2, rank 1000, opponent
            // rank 1100 and a base of 50, this gives 100 + 20 + 50 = 170. Against rank 200 it
            // gives 100 - 160 + 50 = -10, which pays 0.
            const float amount = scaler.duelRankMultiplier * rank +
                                 scaler.duelRankDifferenceMultiplier * (opponentRank - rank) +
                                 prize->currency.FloatValue();
            // A win never costs the player: a far lower opponent leaves the prize at nothing.
            appended.push_back(std::make_shared<Prize>(scaler.currency->OfAmount(std::max(amount, 0.0f))));
        } else {
            scaled.push_back(prize);
        }
    }
    scaled.insert(scaled.end(), appended.begin(), appended.end());
    return scaled;
}

Prize::List DuelPrizeManager::GetPrizes(const GameResults& gameResults) {
    // This rank is the point rank reached in the match, not the duel rank used for scaling below.
    Prize::List prizes = Prize::Copy(rankPrizes->GetPrizes(static_cast<Rank>(gameResults.winner.rank)));
    const auto self = DuelPlayer::Self();
    const auto session = MultiplayerManager::Instance();
    const auto opponent = session && session->remoteDuel ? session->remoteDuel->Opponent : nullptr;
    // A missing identity or opponent counts as rank 0.
    const auto rank = static_cast<float>(self ? self->rank : 0);
    const auto opponentRank = static_cast<float>(opponent ? opponent->rank : 0);
    // Each scaler works on the result of the one before, so two scalers for the same currency add
    // up.
    for (const DuelPrizeCurrencyScaler& scaler : duelPrizeCurrencyScalers)
        prizes = Scale(prizes, scaler, rank, opponentRank);
    const Prize::List common = Prize::Copy(commonWinPrizes);
    prizes.insert(prizes.end(), common.begin(), common.end());
    // The source is set last, so that it also covers the prizes that `Scale` made anew and the
    // common ones.
    Prize::SetPrizeSource(prizes, "Match");
    return prizes;
}
