/*
 * Turns taps and controller choices into moves, and keeps a pit's label in step with its stones. A
 * selection passes `IsOpen` and then goes to whatever `slotSelected` points at: the slot itself,
 * which asks the active player to move, or a handler that has taken its place. Stones added
 * through the slot change the label at once; those that travel between holders change it when the
 * transfer or the landing is reported. `player` must be set before a selection or a neighbour
 * lookup, since both go through it.
 */
#include "match/board/Slot.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/TurnBoardManager.h"

using Engine::Ref;

namespace {

/// A pit with more stones than this rattles when another lands.
constexpr int kQuietCount = 3;
constexpr float kPaymentTime = 0.5f;

}  // namespace

ULVARO_REGISTER(Slot);

void Slot::Describe(Engine::TypeBuilder<Slot>& type) {
    type.Field("ballsShifting", &Slot::ballsShifting).Method("OnTap", &Slot::OnTap);
}

void Slot::WhenLoaded() {
    aggregate = GetNode().FindBelow<Aggregate>();
    ballNumber = GetNode().FindBelow<Engine::RichText>();
    aggregate->AddTransferBallCompleteListener(this);
    aggregate->AddReceiveBallCompleteListener(this);
    ResetSlotSelected();
    // Comes last because it reads the aggregate and writes to the label, both found above.
    UpdateBallNumber();
}

bool Slot::IsOpen() const {
    const TurnBoardManager& turns = *player->board->turnManager;
    return active && turns.activePlayer && !turns.nextFramePlayer;
}

void Slot::OnTap() {
    const TurnBoardManager& turns = *player->board->turnManager;
    if (turns.activePlayer && turns.activePlayer->IsPlayerControlled()) {
        Select();
    }
}

bool Slot::Select() {
    if (!IsOpen()) {
        return false;
    }
    slotSelected->SlotSelected(*this);
    return true;
}

void Slot::SlotSelected(Slot& /*slot*/) {
    const TurnBoardManager& turns = *player->board->turnManager;
    // A halt stops only those controllers that say they should not act on it; the others may still
    // move.
    if (!turns.activePlayer || (turns.activePlayer->controller->ShouldNotActOnHalt() && turns.IsHalted())) {
        return;
    }
    Engine::Log::Info(
        Engine::Format("Slot player was {} and active player was {}", player->Name(), turns.activePlayer->Name()));
    turns.activePlayer->ActivateMove(*turns.activePlayer, *this);
}

void Slot::UpdateBallNumber() const {
    ballNumber->SetText(std::to_string(GetNumberOfBalls()));
}

Aggregate::Balls Slot::AddBallOfType(Ball& ballTemplate, int amount, Engine::Vec3 offset) {
    Aggregate::Balls made;
    for (int i = 0; i < amount; ++i) {
        const Ref<Ball> ball = Zezideda::Pooler::Instantiate(ballTemplate, aggregate->GetNode());
        // The stone starts at the offset, so this must precede `AddBall`, which hands it to the
        // aggregate.
        ball->GetNode().SetLocalPosition(offset);
        ball->templateObject = ballTemplate;
        AddBall(*ball);
        made.push_back(ball);
    }
    return made;
}

void Slot::AddBalls(const Aggregate::Balls& balls) {
    aggregate->AddBalls(balls);
    UpdateBallNumber();
}

bool Slot::IsStore() const {
    return dynamic_cast<const Store*>(this) != nullptr;
}

int Slot::GetIndex() const {
    // A slot missing from the player's list gives the size of the list, not -1.
    return static_cast<int>(std::find(player->slots.begin(), player->slots.end(), this) - player->slots.begin());
}

Ref<Slot> Slot::GetSlotAfter(int count) const {
    return player->GetSlotAfter(*this, count);
}

std::vector<Ref<Slot>> Slot::GetCorrespondingSlots() const {
    std::vector<Ref<Slot>> facing;
    for (const Ref<Player>& side : player->board->players) {
        // The parent of a side's first play slot is taken as its row, so each side needs at least
        // one play slot. A pit with sibling index 2 then finds child 2 of each row, itself
        // included.
        const Engine::Node& row = *side->GetPlaySlots().front()->GetNode().Parent();
        facing.push_back(row.Child(GetNode().SiblingIndex()).Find<Slot>());
    }
    return facing;
}

void Slot::OnTransferBallComplete(Ref<Aggregate> /*from*/, Aggregate& /*to*/, const Aggregate::Balls& /*balls*/) {
    UpdateBallNumber();
}

void Slot::OnReceiveBallComplete(Ref<Aggregate> /*from*/, Aggregate& /*to*/, const Aggregate::Balls& /*balls*/) {
    if (GetNumberOfBalls() > kQuietCount) {
        ballsShifting.Play();
    }
    UpdateBallNumber();
}

void Slot::OnRecycle() {
    // Written directly, so the label does not depend on whether the aggregate has been emptied
    // yet.
    ballNumber->SetText("0");
    active = true;
    // Ends the hold of a powerup whose choice was still open.
    ResetSlotSelected();
}

ULVARO_REGISTER(Store);

void Store::Describe(Engine::TypeBuilder<Store>& type) {
    type.Base<Slot>();
}

void Store::PayCost(int amount) {
    // Must listen before the stones start to go, so that `OnBallDestroy` can recount the label as
    // each one disappears.
    aggregate->AddBallDestroyListener(this);
    aggregate->DestroyBalls(amount, kPaymentTime);
    CostListeners.Trigger(&CostListener::OnCost, amount);
}
