/*
 * Puts stones into one side's slots, either as a whole design or as a count for a single slot. A
 * design is chosen in `Populate`, offered to the intercept, and then dropped stone by stone on
 * timers. The two count setters work at once on the difference between what a slot holds and what
 * it should hold. Both ways make their stones in `InjectBall`, which draws the type from this
 * side's profile, even if the slot is another side's; `ReplaceBall` uses the template it is given.
 */
#include "match/board/SlotPopulator.h"

#include "engine/animation/Clip.h"
#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Profile.h"
#include "match/board/Slot.h"

using Engine::Ref;

namespace {

constexpr float kShortestDropDelay = 0.1f;
// Stays below `populateTime`, so that every stone of a design has been made before completion is
// announced.
constexpr float kLongestDropDelay = 0.4f;
/// Ten world units above the pit.
constexpr Engine::Vec3 kDropOffset{0, 1000, 0};

}  // namespace

ULVARO_REGISTER(SlotPopulator);

void SlotPopulator::Describe(Engine::TypeBuilder<SlotPopulator>& type) {
    type.Field("initialAmount", &SlotPopulator::initialAmount)
        .Field("initialAmountVariance", &SlotPopulator::initialAmountVariance)
        .Field("boardAnimation", &SlotPopulator::boardAnimation)
        .Field("defaultBall", &SlotPopulator::defaultBall)
        .Field("testDesign", &SlotPopulator::testDesign, Zekko::TestHookAttribute{})
        .Field("testSlotDesign", &SlotPopulator::testSlotDesign, Zekko::TestHookAttribute{})
        .Field("directSlotDesign", &SlotPopulator::directSlotDesign);
}

void SlotPopulator::WhenLoaded() {
    player = GetNode().Find<Player>();
    player->AddPlayerStartListener(this);
}

void SlotPopulator::Populate() {
    if (testDesign) {
        PopulateSlots(testSlotDesign);
    } else if (player->slotDesign) {
        PopulateSlots(player->slotDesign->slotDesign);
    } else {
        PopulateSlots(directSlotDesign ? *directSlotDesign : DrawDesign());
    }
}

BoardDesign::SlotDesign SlotPopulator::DrawDesign() const {
    BoardDesign::SlotDesign design;
    for (int& count : design.slots) {
        // The upper bound is exclusive, hence the + 1: an amount of 4 with a variance of 1 draws
        // -1, 0 or 1 and gives 3 to 5 stones.
        count = initialAmount + Engine::Random::Integer(-initialAmountVariance, initialAmountVariance + 1);
    }
    return design;
}

void SlotPopulator::PopulateSlots(const BoardDesign::SlotDesign& slotDesign) {
    // Once intercepted, this call drops nothing and tells no listener.
    if (IsIntercepted(intercept, slotDesign)) {
        return;
    }
    for (std::size_t i = 0; i < slotDesign.slots.size(); ++i) {
        // The index is not checked, so the side needs at least as many play slots as the design
        // has entries.
        DropBalls(player->GetPlaySlots()[i], slotDesign.slots[i]);
    }
    DropBalls(player->GetStore(), slotDesign.store);
    // The drops above are only scheduled, so listeners hear this before the first stone appears.
    SlotPopulateListeners.Trigger(&SlotPopulateListener::OnSlotPopulateInitiated, *player, slotDesign);
    // Completion follows the clock; landed stones are not counted.
    RunAfter(populateTime,
             [this] { SlotPopulateListeners.Trigger(&SlotPopulateListener::OnSlotPopulateComplete, *player); });
}

void SlotPopulator::DropBalls(Ref<Slot> slot, int amount) {
    for (int i = 0; i < amount; ++i) {
        RunAfter(Engine::Random::Real(kShortestDropDelay, kLongestDropDelay),
                 [this, slot] { InjectBall(*slot, kDropOffset).AddMoveCompleteListener(this); });
    }
}

Ball& SlotPopulator::InjectBall(Slot& slot, Engine::Vec3 offset) {
    return *slot.AddBallOfType(GetRandomBall(player->controller->profile), 1, offset).front();
}

void SlotPopulator::SetPopulation(Slot& slot, int amount) {
    const int surplus = slot.GetNumberOfBalls() - amount;
    if (surplus == 0) {
        return;
    }
    slot.aggregate->RemoveBalls(surplus);
    // With 2 stones and 4 wanted, the surplus is -2 and the loop adds two; with a surplus above
    // zero it does not run.
    for (int i = surplus; i < 0; ++i) {
        InjectBall(slot);
    }
    slot.UpdateBallNumber();
    slot.TriggerSlotUpdatedListeners();
}

void SlotPopulator::SetPopulationInSight(Slot& slot, int amount) {
    const int surplus = slot.GetNumberOfBalls() - amount;
    if (surplus > 0) {
        slot.aggregate->DestroyBalls(surplus);
    }
    for (int i = surplus; i < 0; ++i) {
        // Unlike in `DropBalls`, nobody listens for the landing, so these stones do not play the
        // board animation.
        InjectBall(slot, kDropOffset);
    }
    if (surplus != 0) {
        slot.UpdateBallNumber();
        slot.TriggerSlotUpdatedListeners();
    }
}

void SlotPopulator::ReplaceBall(Ball& ballToReplace, Ball& ballTemplate) {
    Slot& slot = *ballToReplace.GetNode().FindAbove<Slot>();
    // The old stone must still be in place here, because its position is where the new one starts.
    slot.AddBallOfType(ballTemplate, 1, ballToReplace.GetNode().LocalPosition());
    slot.aggregate->RemoveBall(ballToReplace);
    slot.UpdateBallNumber();
}

Ball& SlotPopulator::GetRandomBall(Ref<Profile> profile) const {
    std::vector<Ref<Ball>> candidates = profile ? profile->GetBallsToPlay() : std::vector<Ref<Ball>>();
    // Empty entries go before the draw. A type listed twice is twice as likely, and with no
    // candidates left the default is used.
    std::erase(candidates, nullptr);
    return candidates.empty() ? *defaultBall
                              : *candidates[Engine::Random::Integer(0, static_cast<int>(candidates.size()))];
}

void SlotPopulator::OnMoveComplete(Ball& ball) {
    player->board->PlayAnimation(boardAnimation);
    // Only the drop itself should play the animation, not later moves of the same stone.
    ball.RemoveMoveCompleteListener(this);
}

void SlotPopulator::OnRecycle() {
    // Cancels drops still waiting and the completion call, so that neither reaches the next game.
    StopAllRoutines();
    directSlotDesign.reset();
}
