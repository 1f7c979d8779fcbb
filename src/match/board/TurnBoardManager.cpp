/*
 * Turns a scheduled player into the active one. Scheduling only fills `nextFramePlayer`; the frame
 * update notes it, and switches a frame later unless a halter holds it back. A switch ends the old
 * turn and sets up the new player before it tells the listeners, who may schedule again. Queued
 * extra turns go before the board's own order.
 */
#include "match/board/TurnBoardManager.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"

using Engine::Ref;

namespace {
constexpr float kFirstTurnDelay = 1.5f;
}

ULVARO_REGISTER(TurnBoardManager);

void TurnBoardManager::Describe(Engine::TypeBuilder<TurnBoardManager>& type) {
    type.Field("firstPlayer", &TurnBoardManager::firstPlayer, Zekko::TestHookAttribute{});
}

void TurnBoardManager::WhenLoaded() {
    board = GetNode().Find<Board>();
}

void TurnBoardManager::StartTurns() {
    for (const Ref<Player>& player : board->players) {
        player->TriggerPlayerStartListeners();
    }
    RunAfter(kFirstTurnDelay, [this] { OnStartTurns(); });
}

Ref<Player> TurnBoardManager::GetNextPlayer() {
    if (turnQueue.empty()) {
        return board->GetNextPlayer(activePlayer);
    }
    // If A is active and `RepeatTurn` has queued A alone, this call gives A again and the next one
    // falls back to the board's order.
    const Ref<Player> queued = turnQueue.front();
    turnQueue.pop_front();
    return queued;
}

void TurnBoardManager::Proceed(Halter& halter) {
    // Removes one entry only, so a halter listed twice still holds the turn after one call.
    if (const auto held = std::ranges::find(halters, Ref(halter)); held != halters.end()) {
        halters.erase(held);
    }
    Engine::Log::Info(Engine::Value::Of(halters).ToText() + " on proceed");
    if (halters.empty()) {
        ProceedListeners.Trigger(&ProceedListener::OnProceed);
    }
}

bool TurnBoardManager::IsHaltedWithout(const std::vector<Ref<Halter>>& exclude) const {
    return std::ranges::any_of(halters,
                               [&](const Ref<Halter>& halter) { return std::ranges::count(exclude, halter) == 0; });
}

bool TurnBoardManager::IsNotRepeatedTurn() const {
    // During a turn the active player is the last entry, so the one before it is compared: A, B, B
    // is a repeat, and A, B is not.
    return turnHistory.size() <= 1 || activePlayer != turnHistory[turnHistory.size() - 2];
}

void TurnBoardManager::EachFrame() {
    if (switchTurnOnNextFrame && nextFramePlayer) {
        if (IsHalted()) {
            HaltedTurnListeners.Trigger(&HaltedTurnListener::OnHaltedTurn, *nextFramePlayer);
        } else {
            SwitchTurn();
        }
    }
    // Set after the check, so a newly scheduled player waits for the next frame. It stays set
    // during a halt, and the switch then comes in the first frame without halters.
    switchTurnOnNextFrame = static_cast<bool>(nextFramePlayer);
}

void TurnBoardManager::SwitchTurn() {
    const Ref<Player> previous = activePlayer;
    EndTurn();
    // Emptied before the turn listeners run, so that a player whom one of them schedules is kept.
    Player& player = *std::exchange(nextFramePlayer, nullptr);
    activePlayer = player;
    player.OnTurnBegun();
    for (const Ref<Player>& side : board->players) {
        side->SetPlayable(side == &player);
    }
    turnHistory.emplace_back(player);
    player.AddActionCompleteListener(this);

    TurnListeners.Trigger(&TurnListener::OnTurn, player);
    if (previous != &player) {
        TurnChangedListeners.Trigger(&TurnChangedListener::OnTurnChanged, player, previous);
    }
}

void TurnBoardManager::EndTurn() {
    if (const Ref<Player> player = std::exchange(activePlayer, nullptr)) {
        player->RemoveActionCompleteListener(this);
        player->OnTurnEnded();
    }
}

void TurnBoardManager::OnRecycle() {
    StopAllRoutines();
    EndTurn();
    turnQueue.clear();
    turnHistory.clear();
    // The proceed listeners are not told of this.
    halters.clear();
    nextFramePlayer = nullptr;
}
