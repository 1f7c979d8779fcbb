/*
 * Three displays answer the same victor announcement, each registered with the board's VictoryRule
 * under the order its constructor passed in. Each returns the wait before the next step. The
 * sacrifice and empty-row steps return zero when no player meets their condition, so the sequence
 * does not pause for them, while the target step returns a wait for either kind of win.
 * DisplayReach leaves nodes switched on and counts hidden, and OnRecycle puts these back.
 */
#include "game/match/hud/VictorySteps.h"

#include "engine/animation/Clip.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

using Engine::Ref;

namespace {

// How long each step holds up the next.
constexpr float kSacrificeTime = 1;
constexpr float kEmptyRowTime = 0.8f;
constexpr float kReachTime = 1.5f;
constexpr float kPlainWinTime = 0.5f;

}  // namespace

// The display has to sit below a Board, because the one found here is used at once to reach the
// rule. Both references are kept for the steps, which read them when the victor is announced.
void VictoryStepDisplay::WhenStarted() {
    board = GetNode().FindAbove<Board>();
    victoryRule = board->ruleManager->GetRule<VictoryRule>();
    victoryRule->AddVictorFoundListener(this, order);
}

ULVARO_REGISTER(ExtraStoneSacrificeDisplay);

void ExtraStoneSacrificeDisplay::Describe(Engine::TypeBuilder<ExtraStoneSacrificeDisplay>& /*type*/) {}

float ExtraStoneSacrificeDisplay::OnVictorFound(Player& /*victor*/, VictoryRule::VictoryType /*victoryType*/) {
    const int target = victoryRule->VictoryBallAmount();
    float wait = 0;
    for (const Ref<Player>& player : board->players) {
        // With a target of 10 and a score of 13 the excess is 3, so three balls go; a score of 10
        // or less has no excess. A target of zero or below turns the step off, as otherwise a
        // whole score would count as excess.
        if (const int excess = player->GetScore() - target; target > 0 && excess > 0) {
            player->GetStore()->aggregate->DestroyBalls(excess);
            player->GetStore()->UpdateBallNumber();
            // Set and not added up: two players with an excess still hold the sequence up for 1,
            // not 2.
            wait = kSacrificeTime;
        }
    }
    return wait;
}

ULVARO_REGISTER(EmptyRowDisplay);

void EmptyRowDisplay::Describe(Engine::TypeBuilder<EmptyRowDisplay>& /*type*/) {}

float EmptyRowDisplay::OnVictorFound(Player& /*victor*/, VictoryRule::VictoryType /*victoryType*/) {
    Tamsel::Effect& emptyRowEffect = *GetNode().FindBelow<Tamsel::Effect>();
    float wait = 0;
    for (const Ref<Player>& player : board->players) {
        if (player->IsSlotsEmpty()) {
            // One effect serves all rows, so it takes on the player's colours before it is shown
            // for that player.
            emptyRowEffect.AssignColorProfile(*player->colorProfile);
            Tamsel::Effector::ShowEffect(emptyRowEffect, player->GetNode(), player->GetNode().Position());
            wait = kEmptyRowTime;
        }
    }
    return wait;
}

ULVARO_REGISTER(TargetVictoryDisplay);

void TargetVictoryDisplay::Describe(Engine::TypeBuilder<TargetVictoryDisplay>& type) {
    type.Field("boardAnimation", &TargetVictoryDisplay::boardAnimation)
        .Field("playerTargetReach", &TargetVictoryDisplay::playerTargetReach)
        .Field("opponentTargetReach", &TargetVictoryDisplay::opponentTargetReach)
        .Field("victoryTarget", &TargetVictoryDisplay::victoryTarget)
        .Field("victoryTargetNoise", &TargetVictoryDisplay::victoryTargetNoise)
        .Field("storeAnimation", &TargetVictoryDisplay::storeAnimation)
        .Field("opponentCounters", &TargetVictoryDisplay::opponentCounters)
        .Field("playerCounters", &TargetVictoryDisplay::playerCounters)
        .Field("landEffect", &TargetVictoryDisplay::landEffect)
        .Field("victoryScoreEffect", &TargetVictoryDisplay::victoryScoreEffect);
}

float TargetVictoryDisplay::OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) {
    // Every type other than TargetReached gets the plain animation and the shorter wait, 0.5
    // instead of 1.5.
    if (victoryType == VictoryRule::VictoryType::TargetReached) {
        DisplayReach(victor);
        return kReachTime;
    }
    DisplayDefaultWinAnimation(victor);
    return kPlainWinTime;
}

void TargetVictoryDisplay::DisplayReach(const Player& player) {
    Tamsel::Animatable& reach = player.IsPlayerControlled() ? *playerTargetReach : *opponentTargetReach;
    // OnRecycle leaves this node inactive, so it is switched on before it is animated.
    reach.GetNode().SetActive(true);
    // Both sides' counters are filled, whoever won. The pairs carry pointers, so the counter lists
    // themselves are not copied.
    for (const auto& [counters, side] : {std::pair{&opponentCounters, board->GetPseudoControlledPlayer()},
                                         {&playerCounters, board->GetPlayerControlledPlayer()}}) {
        for (const Ref<Engine::RichText>& counter : *counters) {
            counter->SetText(std::to_string(side->GetScore()));
        }
    }
    // Coloured before the animation starts, because the callback below shows this effect.
    landEffect->AssignColorProfile(*player.colorProfile);
    Tamsel::ColorProfileAssign::AssignAllComponents(reach.GetNode(), *player.colorProfile);

    victoryTarget->Play();
    victoryTargetNoise.Play();
    reach.Play().At(0).Then(*this, [this] {
        landEffect->Show();
        board->PlayAnimation(boardAnimation);
    });
    // The effect is optional, and an inactive one is found too.
    if (const auto effect = reach.GetNode().FindBelow<Tamsel::Effect>(Engine::Include::Inactive)) {
        effect->Show();
    }
    // Hides the number at every store, the loser's included, until OnRecycle shows them again.
    ShowStoreCounts(false);
}

// Animates the number already at the victor's store, which therefore stays visible, unlike in
// DisplayReach.
void TargetVictoryDisplay::DisplayDefaultWinAnimation(const Player& player) const {
    Engine::Node& count = player.GetStore()->ballNumber->GetNode();
    Tamsel::Animatable::On(count).Play(storeAnimation);
    victoryScoreEffect->AssignColorProfile(*player.colorProfile);
    victoryScoreEffect->ShowAt(count.Position());
}

void TargetVictoryDisplay::ShowStoreCounts(bool shown) const {
    for (const Ref<Player>& player : board->players) {
        player->GetStore()->ballNumber->GetNode().SetActive(shown);
    }
}

// Does not ask which ending ran: both reach nodes go off and all store counts come back, so the
// result is the same after a plain win.
void TargetVictoryDisplay::OnRecycle() {
    ShowStoreCounts(true);
    playerTargetReach->GetNode().SetActive(false);
    opponentTargetReach->GetNode().SetActive(false);
    victoryTarget->Stop();
}
