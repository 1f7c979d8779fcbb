/*
 * Takes a powerup that needs a target pit from the choice to the end of its effect. A player's
 * choice borrows the selection handler of the valid pits, while a ready-made `MoveChoice` skips
 * that step; both meet in `ActivateSlotPowerup`. It stores the slot and the user before payment,
 * because `CostPaid` takes no arguments and reads them back to start the effect. An effect that
 * moves stones calls `Send` first and `WhenAllLanded` afterwards; the two share `flying`.
 */
#include "match/board/SlotPowerup.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/MoveIndex.h"
#include "match/board/PowerupStack.h"
#include "match/board/SlotSign.h"
#include "match/board/TurnBoardManager.h"
#include "ui/framework/Movement.h"

using Engine::Ref;

ULVARO_REGISTER(SlotPowerup);

void SlotPowerup::Describe(Engine::TypeBuilder<SlotPowerup>& type) {
    type.Base<Powerup>()
        .Field("signTemplate", &SlotPowerup::signTemplate)
        .Field("highlightDelay", &SlotPowerup::highlightDelay)
        .Field("movement", &SlotPowerup::movement);
}

void SlotPowerup::Activate() {
    MakePlayerChooseSlot(*board->turnManager->activePlayer);
}

void SlotPowerup::Activate(const MoveChoice& moveChoice) {
    // A choice of another type throws `std::bad_cast`; a pit that is not on the board leaves the
    // powerup unused.
    const auto& pit = dynamic_cast<const MoveIndex&>(moveChoice);
    for (const Ref<Slot>& slot : board->GetAllSlots()) {
        if (MoveIndexOf(*slot) == pit) {
            return ActivateSlotPowerup(*slot);
        }
    }
}

bool SlotPowerup::IsValidSlot(const Slot& slot, const Player& player) const {
    // A powerup without a kind has no model, so no slot is valid for it.
    const std::unique_ptr<MindPowerup> model = Kind() ? MindPowerup::Make(*Kind(), cost) : nullptr;
    return model && ModelOf(*board, player).Allows({model.get(), MoveIndexOf(slot)});
}

std::vector<Ref<Slot>> SlotPowerup::GetSelectableSlots(const Player& player) const {
    std::vector<Ref<Slot>> slots = board->GetAllSlots();
    std::erase_if(slots, [&](const Ref<Slot>& slot) { return !IsValidSlot(*slot, player); });
    return slots;
}

void SlotPowerup::MakePlayerChooseSlot(Player& player) {
    // Clears an earlier choice first, so that repeated calls do not stack signs on a pit.
    CloseChoice();
    setSlots = GetSelectableSlots(player);
    for (const Ref<Slot>& slot : setSlots) {
        // `Slot::IsOpen` turns away a pit that is not playable, so a target outside the usual
        // choice must be opened too.
        slot->SetPlayable(true);
        slot->SetSlotSelected(this);
        HighlightSlot(*slot);
    }
}

void SlotPowerup::HighlightSlot(Slot& slot) {
    const Ref<SlotSign> sign = Engine::Instantiate(*signTemplate, slot.GetNode());
    sign->AssignColor(colors.normal);
    sign->Show();
    highlights.push_back(sign);
}

void SlotPowerup::HighlightSlotsSequentially(const Player& player) {
    float delay = 0;
    for (const Ref<Slot>& slot : GetSelectableSlots(player)) {
        RunAfter(delay, [this, slot] { HighlightSlot(*slot); });
        // With a delay of 0.2, the signs appear at 0, 0.2 and 0.4. This only shows the pits and
        // does not take over their selection.
        delay += highlightDelay;
    }
}

void SlotPowerup::CloseChoice() {
    // `std::exchange` empties the list before the loop, so closing twice does no harm.
    for (const Ref<SlotSign>& sign : std::exchange(highlights, {})) {
        sign->Hide();
    }
    for (const Ref<Slot>& slot : std::exchange(setSlots, {})) {
        slot->ResetSlotSelected();
    }
}

void SlotPowerup::OnSkip(Player& player) {
    CloseChoice();
    player.powerupStack->UseUpPowerup(*this);
}

void SlotPowerup::SlotSelected(Slot& slot) {
    const TurnBoardManager& turns = *board->turnManager;
    if (turns.activePlayer->controller->ShouldNotActOnHalt() && turns.IsHalted()) {
        // The choice stays open, so the pit can be picked again after the halt.
        return;
    }
    CloseChoice();
    ActivateSlotPowerup(slot);
}

void SlotPowerup::ActivateSlotPowerup(Slot& slot) {
    selectedSlot = slot;
    user = board->turnManager->activePlayer;
    TriggerInitiatedListeners({this, user, selectedSlot});
    TakePowerupCost(*user);
}

void SlotPowerup::CostPaid() {
    OnSlotSelected(*selectedSlot);
    TriggerActivatedListeners({this, user, selectedSlot});
}

void SlotPowerup::TriggerCompletion() {
    TriggerActivationCompleteListeners({this, user, selectedSlot});
}

void SlotPowerup::Send(Slot& from, Slot& to, const Aggregate::Balls& stones, float interval) {
    // Recorded before the transfer starts, so that neither a landing nor `WhenAllLanded` can miss
    // these stones.
    flying.insert(flying.end(), stones.begin(), stones.end());
    from.aggregate->SetMovement(movement);
    to.aggregate->AddReceiveBallCompleteListener(this);
    from.aggregate->TransferToAggregate(*to.aggregate, stones, interval);
}

void SlotPowerup::WhenAllLanded(std::function<void()> next) {
    if (flying.empty()) {
        next();
    } else {
        // Holds a single step: a second call before the landing replaces the first.
        afterLanding = std::move(next);
    }
}

void SlotPowerup::OnReceiveBallComplete(Ref<Aggregate> /*from*/, Aggregate& /*to*/, const Aggregate::Balls& balls) {
    for (const Ref<Ball>& ball : balls) {
        std::erase(flying, ball);
    }
    // After sends of 3 and 2 stones, the landing of the 3 leaves 2 in `flying`, and the step waits
    // for those.
    if (flying.empty() && afterLanding) {
        // Emptied before the call, so the step may send more stones and set a new step without
        // losing it.
        std::exchange(afterLanding, nullptr)();
    }
}

void SlotPowerup::OnRecycle() {
    CloseChoice();
    StopAllRoutines();
    ForgetPayment();
    flying.clear();
    // Without this, a landing after the recycle could carry on the old game's effect.
    afterLanding = nullptr;
}
