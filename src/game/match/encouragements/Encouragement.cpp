/*
 * Pays the human for good play and brings the game's events to the rules that judge it.
 * EncouragementRule relays the events, and a rule that sees its feat calls Announce, directly or
 * through Award. Announce pays the game wallet, reports the earning, passes the text to the
 * announcer found by EncouragementSet and then tells the rule's listeners.
 */
#include "game/match/encouragements/Encouragement.h"

#include <utility>

#include "economy/EconomicManager.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/localization/TranslateField.h"
#include "game/campaign/CampaignReport.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/TurnBoardManager.h"

using Engine::Include;

ULVARO_REGISTER(EncouragementSet);
ULVARO_REGISTER(EncouragementRule);

void Encouragement::Describe(Engine::TypeBuilder<Encouragement>& type) {
    type.Field("comment", &Encouragement::comment, Redadaz::TranslateField{})
        .Field("baseReward", &Encouragement::baseReward)
        .Field("announcer", &Encouragement::announcer)
        .Field("rankPoints", &Encouragement::rankPoints)
        .Field("baseRankPoints", &Encouragement::baseRankPoints)
        .Field("rankPointsPerScore", &Encouragement::rankPointsPerScore);
}

void Encouragement::Announce(std::string announcement, Mercantile::CurrencyAmount reward) {
    EconomicManager::GameWallet().AddCurrency(reward);
    // The report is optional; without one the payment still stands.
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterEarning(reward, *this);
    }
    // An encouragement must sit somewhere below an EncouragementSet, which leads to the shared
    // announcer.
    const auto set = GetNode().FindAbove<EncouragementSet>(Include::Inactive);
    set->announcerHUDManager->Announce({this, announcer, std::move(announcement), reward});
    TriggerRuleActivatedListeners();
}

Engine::Ref<Engine::Rect> Encouragement::RankPointsSource() const {
    return announcer ? announcer->GetNode().GetRect() : nullptr;
}

std::string Encouragement::SourceId() const {
    // Encouragements of one type share this id, and renaming the type changes it.
    return GetType().name;
}

void Encouragement::Award(std::string text, int count, int threshold, Mercantile::CurrencyAmount perCount) {
    // Set before announcing, as the points are read later through RankPoints. With a base of 10, 5
    // per score and a threshold of 1, a count of 3 gives 10 + 5 x 2 = 20, and a count of 1 gives
    // 10.
    rankPoints = baseRankPoints + rankPointsPerScore * static_cast<float>(std::max(count - threshold, 0));
    // The currency ignores the threshold: a base of 100 and 20 per count give 160 for 3.
    Announce(std::move(text), baseReward + perCount * static_cast<float>(count));
}

std::string Encouragement::CommentTimes(int count) const {
    return count > 0 ? comment + "  x " + std::to_string(count) : comment;
}

void CheckPlayerEncouragement::Describe(Engine::TypeBuilder<CheckPlayerEncouragement>& type) {
    type.Base<Encouragement>();
}

// A human turn, a free turn and then an opponent's turn call the start, turn and end hooks in that
// order. Only a human side is ever stored, so the opponent's own free turns call nothing.
void CheckPlayerEncouragement::TurnStarted(Player& player) {
    if (checkingPlayer == &player) {
        OnCheckingPlayerTurn(player);
        return;
    }
    // A run cut short by a recycle was already cleared, and gets no end call.
    if (const auto watched = std::exchange(checkingPlayer, nullptr)) {
        OnCheckingPlayerTurnEnd(*watched);
    }
    if (player.IsPlayerControlled()) {
        checkingPlayer = player;
        OnCheckingPlayerTurnStart(player);
    }
}

void EncouragementSet::Describe(Engine::TypeBuilder<EncouragementSet>& type) {
    type.Base<RuleSet>();
}

void EncouragementSet::WhenLoaded() {
    RuleSet::WhenLoaded();
    encouragements = GetNode().FindAllBelow<Encouragement>(Include::Inactive);
    announcerHUDManager = board->GetNode().FindBelow<AnnouncerHUDManager>(Include::Inactive);
}

void EncouragementRule::Describe(Engine::TypeBuilder<EncouragementRule>& type) {
    type.Base<RuleSetNotifyRule>();
}

void EncouragementRule::MoveMade(Move& move) {
    // No active side means no relay. Only this notice is filtered, so a rule that acts on another
    // one has to check the side itself, as LooperEncouragement does.
    if (const auto mover = board->turnManager->activePlayer; mover && mover->IsPlayerControlled()) {
        RuleSetNotifyRule::MoveMade(move);
    }
}
