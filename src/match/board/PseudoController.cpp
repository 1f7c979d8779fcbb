/*
 * Turns a decided move into a slot selection, and a decided powerup into an announcement followed
 * by its use. `UsePowerup` tells its listeners at once, adds up the seconds they ask for and acts
 * after that delay.
 */
#include "match/board/PseudoController.h"

#include "engine/base/Log.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/MoveIndex.h"
#include "match/board/Player.h"
#include "match/board/Slot.h"

void PseudoController::MakeMove(Engine::Ref<Move> /*move*/, const MoveChoice& moveChoice) {
    const auto& pit = dynamic_cast<const MoveIndex&>(moveChoice);
    if (!SlotAt(*player->board, pit).Select()) {
        Engine::Log::Info("The pit " + pit.Description() + " was not open to a selection");
    }
}

void PseudoController::AddUsePowerupListener(Engine::Ref<UsePowerupListener> listener, int priority) {
    // All priorities are searched, so a listener added with 1 and later with 5 stays at 1 and is
    // told once.
    if (std::ranges::none_of(UsePowerupListeners, [&](const auto& entry) { return entry.second.Contains(listener); })) {
        UsePowerupListeners[priority].Add(listener);
    }
}

void PseudoController::RemoveUsePowerupListener(Engine::Ref<UsePowerupListener> listener) {
    for (auto& [priority, listeners] : UsePowerupListeners) {
        listeners.Remove(listener);
    }
}

float PseudoController::TriggerUsePowerupListeners(Powerup& powerup) const {
    float delay = 0;
    for (const auto& [priority, listeners] : UsePowerupListeners) {
        // The waits add up and do not overlap: answers of 0.5 and 1.5 delay the use by 2 seconds.
        listeners.Trigger([&](UsePowerupListener& listener) { delay += listener.OnUsePowerup(powerup); });
    }
    return delay;
}

void PseudoController::UsePowerup(Powerup& powerup, const MoveChoice& moveChoice) {
    // Copied, because the caller's choice may no longer exist when the delayed callback runs.
    const MoveIndex pit = dynamic_cast<const MoveIndex&>(moveChoice);
    RunAfter(TriggerUsePowerupListeners(powerup), [this, announced = Engine::Ref(powerup), pit] {
        if (announced && player->HasCurrentTurn() && player->board->gameMode->inGame) {
            player->ActivatePowerup(*announced, pit);
        }
    });
}
