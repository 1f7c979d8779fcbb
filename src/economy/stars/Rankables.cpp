/*
 * Turns events of a match into rank points. Each class subscribes to its source when a game starts
 * and passes what it earns to `AddRank`, with the rectangle the points come from where there is
 * one. Rules, encouragements and powerups carry their own amounts, while the victory works its
 * amount out from the scores. The victory also closes the count, after its own points have gone
 * in.
 */
#include "economy/stars/Rankables.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/Powerup.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"

using Engine::Ref;

namespace {

/// How long the victory's points hold up the end of the game, in seconds.
constexpr float kVictoryPointsTime = 1;

}  // namespace

ULVARO_REGISTER(RuleRankable);

void RuleRankable::Describe(Engine::TypeBuilder<RuleRankable>& type) {
    type.Base<Rankable>();
}

void RuleRankable::OnGameModeStart(GameMode& gameMode) {
    for (const Ref<Rule>& rule : gameMode.board->ruleManager->rules.All()) {
        // Subscribing to these rules alone is what lets `OnRuleActivated` cast to a reference,
        // which would throw for any other rule.
        if (rule.As<RankableRule>()) {
            rule->AddRuleActivatedListener(this);
        }
    }
}

void RuleRankable::OnRuleActivated(Rule& rule) {
    // Pays nothing on the opponent's turn, or on a board without a player-controlled player.
    if (const Ref<Player> player = rule.board->GetPlayerControlledPlayer(); player && player->HasCurrentTurn()) {
        const auto& rankable = dynamic_cast<const RankableRule&>(rule);
        AddRank(rankable.RankPoints(), rankable.RankPointsSource());
    }
}

ULVARO_REGISTER(PowerupRankable);

void PowerupRankable::Describe(Engine::TypeBuilder<PowerupRankable>& type) {
    type.Base<Rankable>();
}

void PowerupRankable::OnGameModeStart(GameMode& gameMode) {
    gameMode.board->GetPlayerControlledPlayer()->AddActionInitiatedListener(this);
}

void PowerupRankable::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    // Actions that are not powerups arrive here too and are passed over. A powerup used without a
    // slot still pays, but with no source.
    if (const Ref<Powerup> powerup = playerActionIndex.playerAction.As<Powerup>()) {
        AddRank(powerup->rankPoints, playerActionIndex.slot ? playerActionIndex.slot->GetNode().GetRect() : nullptr);
    }
}

ULVARO_REGISTER(EncouragementRankableManager);

void EncouragementRankableManager::Describe(Engine::TypeBuilder<EncouragementRankableManager>& type) {
    type.Base<Rankable>();
}

void EncouragementRankableManager::OnGameModeStart(GameMode& gameMode) {
    // Inactive announcers are included, so one that is hidden when the game starts is heard once
    // it announces.
    for (const auto& announcer : gameMode.GetNode().FindAllBelow<AnnouncerHUDManager>(Engine::Include::Inactive)) {
        announcer->AddAnnounceListener(this);
    }
}

void EncouragementRankableManager::OnAnnounce(const AnnouncerHUDManager::Announcement& announcement) {
    // An announcement whose maker is not a `RankableRule` pays nothing.
    if (const auto encouragement = announcement.announcementMaker.As<RankableRule>()) {
        AddRank(encouragement->RankPoints(), encouragement->RankPointsSource());
    }
}

ULVARO_REGISTER(VictoryRankable);

void VictoryRankable::Describe(Engine::TypeBuilder<VictoryRankable>& type) {
    type.Base<Rankable>()
        .Field("scoreScaler", &VictoryRankable::scoreScaler)
        .Field("differenceScaler", &VictoryRankable::differenceScaler);
}

// The target and the opponent are read once here and hold for the whole game.
void VictoryRankable::OnGameModeStart(GameMode& gameMode) {
    victoryRule = gameMode.board->ruleManager->GetRule<VictoryRule>();
    victoryRule->AddVictorFoundListener(this, VictoryRule::kRankPointsStep);
    victoryBallAmount = victoryRule->victoryBallAmount;
    opponent = gameMode.board->GetPseudoControlledPlayer();
}

float VictoryRankable::OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) {
    // When the opponent wins, no points are added, the count is not closed, and the end of the
    // game is not held up.
    if (!victor.IsPlayerControlled()) {
        return 0;
    }
    const int score = victor.GetScore();
    // A lead of 30 to 22 scales 8. A victor who is behind, say 10 to 14, counts as 0 and not as
    // -4.
    float points = differenceScaler.ScaleTo(static_cast<float>(std::max(score - opponent->GetScore(), 0)));
    // A target of 0 means that there is none; unchecked, each score from 0 up would pass. With a
    // target of 25, a score of 25 earns the extra points and 24 does not.
    if (victoryBallAmount != 0 && score >= victoryBallAmount) {
        points += scoreScaler.ScaleTo(static_cast<float>(score));
    }
    // The points start from the text that shows why the game was won: the target's, or else the
    // ball count at the victor's store. If there is no such text they have no source.
    const Ref<Engine::RichText> text = victoryType == VictoryRule::VictoryType::TargetReached
                                           ? victoryRule->VictoryScoreText()
                                           : victor.GetStore()->ballNumber;
    SubmitRank(points, text ? text->GetNode().GetRect() : nullptr);
    return kVictoryPointsTime;
}

// The points go in first, or the listeners would be told of a final count that lacks them.
void VictoryRankable::SubmitRank(float rank, Ref<Engine::Rect> source) const {
    AddRank(rank, source);
    TriggerRankFinalizedListeners();
}
