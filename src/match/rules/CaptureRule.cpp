/*
 * Holds the turn during a sowing, asks the rules model whether it ended in a capture, and if so
 * sends the stones of both pits to the mover's store. The mover's pit sends at once and the facing
 * pit after a delay. The turn goes on straight away when there is no capture, and otherwise once
 * the store has received from both pits. The mover is remembered in a field while this runs, and
 * the delayed and listening steps all rely on it.
 */
#include "match/rules/CaptureRule.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/BoardEffects.h"
#include "match/board/MoveIndex.h"
#include "match/moves/Sow.h"
#include "rules/MindSow.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Movement.h"

using Engine::Ref;

namespace {

/// How long the captured stones stay put after the mover's own has set off.
constexpr float kCaptureeDelay = 0.5f;
// Passed with each transfer to the store, for both pits alike.
constexpr float kCaptureStoneInterval = 0.2f;

}  // namespace

ULVARO_REGISTER(CaptureRule);

void CaptureRule::Describe(Engine::TypeBuilder<CaptureRule>& type) {
    type.Field("movement", &CaptureRule::movement)
        .Field("capturee", &CaptureRule::capturee)
        .Field("capturer", &CaptureRule::capturer)
        .Field("storeEffect", &CaptureRule::storeEffect)
        .Field("boardAnimation", &CaptureRule::boardAnimation)
        .Field("baseRankPoints", &CaptureRule::baseRankPoints)
        .Field("rankPointsPerBall", &CaptureRule::rankPointsPerBall);
}

const MindRule* CaptureRule::Model() const {
    // It holds no state, so one serves every board.
    static const MindCaptureRule model;
    return &model;
}

void CaptureRule::MoveMade(Move& move) {
    if (Ref(move).As<Sow>()) {
        // Each halt is paired with a proceed: at the move's end if nothing is captured, or after
        // the last stones have landed.
        board->turnManager->Halt(*this);
        move.AddMoveCompleteListener(this);
    }
}

void CaptureRule::OnMoveComplete(const MoveResults& moveResults) {
    // The rule registers anew for each sowing, so it must leave this move again.
    moveResults.move->RemoveMoveCompleteListener(this);
    if (IsCapture(moveResults)) {
        Capture(*moveResults.movedPlayer, *moveResults.slotsAffected.back());
    } else {
        board->turnManager->Proceed(*this);
    }
}

bool CaptureRule::IsCapture(const MoveResults& moveResults) {
    // The rules model decides, on the counts where the stones have landed.
    const Slot& last = *moveResults.slotsAffected.back();
    return MindSow::Captures(ModelOf(*last.player->board, *moveResults.movedPlayer), MoveIndexOf(last));
}

void CaptureRule::Capture(Player& mover, const Slot& lastPit) {
    const Store& store = *mover.GetStore();
    // Set before anything is sent, since sending and the store's callbacks find the store through
    // it.
    disabledPlayer = mover;
    mover.DisableSlots();
    ballsCaptured = 0;
    rankPointsSource = store.GetNode().GetRect();
    store.aggregate->AddReceiveBallsCompleteListener(this);

    const std::vector<Ref<Slot>> pits = lastPit.GetCorrespondingSlots();
    for (std::size_t i = 0; i < pits.size(); ++i) {
        const Ref<Slot> pit = pits[i];
        // One entry for each pit that still has to deliver; the turn waits until the list is
        // empty.
        slotsToReceiveFrom.push_back(pit->aggregate);
        pit->aggregate->SetMovement(movement);
        // Counted before the pit sends its stones. One stone in the mover's pit and four in the
        // facing one make 5, and the rank points are then the base plus five times the points per
        // ball.
        ballsCaptured += pit->GetNumberOfBalls();
        if (pit == &lastPit) {
            // The trail points at the other pit of the pair: from index 1 of two, (1 + 1) % 2
            // gives index 0.
            SendToStore(*pit, capturer, pits[(i + 1) % pits.size()]->GetNode());
        } else {
            RunAfter(kCaptureeDelay, [this, pit] {
                // Registered only now, so the store's effect answers to stones that land after the
                // facing pit has started to send.
                disabledPlayer->GetStore()->aggregate->AddReceiveBallCompleteListener(this);
                SendToStore(*pit, capturee);
            });
        }
    }
}

void CaptureRule::SendToStore(const Slot& pit, Ref<Tamsel::Effect> effect, Ref<Engine::Node> trailTarget) {
    pit.aggregate->TransferToAggregate(*disabledPlayer->GetStore()->aggregate, pit.aggregate->GetBalls(),
                                       kCaptureStoneInterval);
    ShowOnSlot(effect, pit, *disabledPlayer, trailTarget);
    board->PlayAnimation(boardAnimation);
}

void CaptureRule::OnReceiveBallComplete(Ref<Aggregate> /*from*/, Aggregate& /*to*/, const Aggregate::Balls& /*balls*/) {
    ShowOnSlot(storeEffect, *disabledPlayer->GetStore(), *disabledPlayer);
    board->PlayAnimation(boardAnimation);
}

void CaptureRule::OnReceiveBallsComplete(Ref<Aggregate> from, Aggregate& /*to*/, const Aggregate::Balls& /*balls*/) {
    // Ignores a delivery from an aggregate that is not awaited, and waits on while another pit is
    // still due. With two pits the first delivery returns here and the second goes on.
    if (std::erase(slotsToReceiveFrom, from) == 0 || !slotsToReceiveFrom.empty()) {
        return;
    }
    // A copy is needed because the next call clears the field.
    const Ref<Player> mover = disabledPlayer;
    StopListening();
    TriggerRuleActivatedListeners();
    mover->EnableSlots();
    board->turnManager->Proceed(*this);
}

void CaptureRule::StopListening() {
    // Taking the player out of the field makes a second call do nothing, as does a call when no
    // capture runs.
    if (const Ref<Player> mover = std::exchange(disabledPlayer, nullptr)) {
        mover->GetStore()->aggregate->RemoveReceiveBallCompleteListener(this);
        mover->GetStore()->aggregate->RemoveReceiveBallsCompleteListener(this);
    }
}

void CaptureRule::OnRecycle() {
    // Comes first, so that a delayed send cannot run after the mover has been cleared below.
    StopAllRoutines();
    StopListening();
    slotsToReceiveFrom.clear();
}
