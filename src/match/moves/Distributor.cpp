/*
 * Flies a hand around the board and drops stones on the way. Distribute lifts the stones and
 * starts the first flight; each completed flight starts Arrive, which drops and moves on until no
 * stones are left, and then tells the listeners and removes the hand. Two records of the stones
 * are kept: `distributingBalls` loses them at the drop, while the hand's aggregate gains and loses
 * them as transfers proceed. Arrive waits until the two agree.
 */
#include "match/moves/Distributor.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/MoveIndex.h"
#include "match/board/Player.h"
#include "rules/MindSow.h"
#include "ui/framework/Effect.h"

using Engine::Ref;

namespace {

// Used for the lift and for the drops alike.
constexpr float kLiftInterval = 0.1f;
/// With no more stones than this the hand leaves no trail.
constexpr int kFewStones = 2;
/// Lets the trail fade after the last drop.
constexpr float kLingerTime = 1;

}  // namespace

ULVARO_REGISTER(Distributor);

void Distributor::Describe(Engine::TypeBuilder<Distributor>& type) {
    // A drop needs at least one stone, because sowing ends only when the drops have emptied
    // `distributingBalls`.
    type.Field("distributorOffset", &Distributor::distributorOffset)
        .Field("rotationRate", &Distributor::rotationRate)
        .Field("ballsPerSlot", &Distributor::ballsPerSlot, Engine::AtLeast{1});
}

void Distributor::WhenCreated() {
    mover = GetNode().Find<Mover>();
    aggregate = GetNode().Find<Aggregate>();
    distributionEffect = GetNode().FindBelow<Tamsel::Effect>();
}

void Distributor::Distribute(Slot& fromSlot, Player& player) {
    GetNode().SetLocalPosition(GetDistributorLocation(fromSlot));
    // The list is taken before the transfer starts, while the pit still holds all its stones.
    distributingBalls = fromSlot.aggregate->GetBalls();
    distributingPlayer = player;
    fromSlot.aggregate->TransferToAggregate(*aggregate, distributingBalls, kLiftInterval);
    if (distributionEffect) {
        distributionEffect->AssignColorProfile(*player.colorProfile);
    }
    // MoveOn steps from the current slot, so starting at the emptied pit makes the slot after it
    // the first target.
    currentSlot = fromSlot;
    MoveOn();
}

void Distributor::MoveOn() {
    if (distributionEffect && aggregate->GetNumberOfBalls() <= kFewStones) {
        distributionEffect->Stop();
    }
    const Board& board = *distributingPlayer->board;
    currentSlot = SlotAt(board, MindSow::NextSlot(MoveIndexOf(*currentSlot), board.IndexOf(distributingPlayer)));
    GoToSlot(*currentSlot);
}

void Distributor::GoToSlot(const Slot& slot) {
    mover->SetMovementTarget(GetDistributorLocation(slot));
}

Engine::Vec3 Distributor::GetDistributorLocation(const Slot& slot) const {
    return GetNode().Parent()->WorldToLocal().Point(slot.GetNode().Position()) + Engine::Vec3{0, distributorOffset, 0};
}

Engine::Routine Distributor::Arrive() {
    while (!IsReadyToDrop()) {
        co_await Engine::NextFrame();
    }
    // With three stones and one per drop, the first three arrivals drop and the fourth finds the
    // list empty. `currentSlot` is then the slot past the last drop, and that is what the
    // listeners receive.
    if (!distributingBalls.empty()) {
        Drop();
        MoveOn();
    } else {
        Engine::Destroy(GetNode(), kLingerTime);
        DistributionListeners.Trigger(&DistributionListener::OnDistributionComplete, *currentSlot);
    }
}

bool Distributor::IsReadyToDrop() const {
    // Stones change holder on frames while the hand flies on fixed steps, so in a long frame it can get ahead of them.
    const Aggregate::Balls held = aggregate->GetBalls();
    // Dropped stones are off the list at once but may still be in the hand's aggregate. Dropping
    // again before they have left could pick the same stones twice.
    const bool lastDropHasLeft = std::ranges::all_of(
        held, [this](const Ref<Ball>& ball) { return std::ranges::count(distributingBalls, ball) > 0; });
    // Either a lifted stone is at hand to drop, or nothing is left to lift or drop.
    return lastDropHasLeft && held.empty() == distributingBalls.empty();
}

void Distributor::Drop() {
    // The stones come from those already in the hand, not from the list, which may name some that
    // are still on their way up.
    const Aggregate::Balls dropped = aggregate->GetBalls(ballsPerSlot);
    aggregate->SetMovement(drop);
    aggregate->TransferToAggregate(*currentSlot->aggregate, dropped, kLiftInterval);
    DistributionListeners.Trigger(&DistributionListener::OnDistributedToSlot, *currentSlot);
    for (const Ref<Ball>& ball : dropped) {
        std::erase(distributingBalls, ball);
    }
}

void Distributor::EachFixedStep() {
    GetNode().SetLocalAngle(GetNode().LocalAngle() + rotationRate);
    // The hand has just turned, so its stones' rotation is cleared on the same step to keep them
    // from turning with it.
    for (const Ref<Ball>& ball : distributingBalls) {
        ball->GetNode().SetRotation({});
    }
}
