/*
 * Rewards two feats of the human: sowing round to the starting pit again, and winning a free turn.
 * The first is read from the results of a completed move; the second comes from the board's
 * FreeTurnRule, to which the encouragement listens from its start until ClearOut.
 */
#include "game/match/encouragements/MoveEncouragements.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/RuleBoardManager.h"
#include "match/rules/FreeTurnRule.h"

ULVARO_REGISTER(LooperEncouragement);
ULVARO_REGISTER(ExtraTurnEncouragement);

void LooperEncouragement::Describe(Engine::TypeBuilder<LooperEncouragement>& type) {
    type.Base<Encouragement>().Field("perLoop", &LooperEncouragement::perLoop);
}

void LooperEncouragement::MoveCompleted(const MoveResults& moveResults) {
    // Counts the starting pit among the affected ones: if pit 3 was moved and the list holds 4, 3,
    // 5, 3, that makes 2 loops.
    const auto loops = static_cast<int>(std::ranges::count(moveResults.slotsAffected, moveResults.movedSlot));
    if (loops > 0 && moveResults.movedPlayer->IsPlayerControlled()) {
        // With a threshold of 1, the first loop earns the base points alone, though perLoop is
        // paid for it too.
        Award(CommentTimes(loops), loops, 1, perLoop);
    }
}

void ExtraTurnEncouragement::Describe(Engine::TypeBuilder<ExtraTurnEncouragement>& type) {
    type.Base<Encouragement>();
}

void ExtraTurnEncouragement::ClearOut() {
    // Without a start there is no board, and no listener to remove.
    if (board) {
        board->ruleManager->GetRule<FreeTurnRule>()->RemoveRuleActivatedListener(this);
    }
}

void ExtraTurnEncouragement::WhenStarted() {
    board = GetNode().FindAbove<Board>(Engine::Include::Inactive);
    board->ruleManager->GetRule<FreeTurnRule>()->AddRuleActivatedListener(this);
}

void ExtraTurnEncouragement::OnRuleActivated(Rule& /*rule*/) {
    // The rule fires for either side, so the active one decides.
    if (const auto mover = board->turnManager->activePlayer; mover && mover->IsPlayerControlled()) {
        // Award is not used, so the rank points stay as they were set in the data.
        Announce(comment, baseReward);
    }
}
