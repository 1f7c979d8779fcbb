/*
 * Detects a stalled computer turn from the recorded actions and the state of the turn manager.
 * Game starts reset the records, action events keep them current, and CheckFailure logs a
 * description of the board when ShouldFail finds nothing that explains the idleness.
 */
#include "match/ai/AIFailure.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/ai/AIController.h"
#include "match/board/Board.h"

using Engine::Ref;

ULVARO_REGISTER(AIFailure);

void AIFailure::Describe(Engine::TypeBuilder<AIFailure>& /*type*/) {}

void AIFailure::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener(this, GameTag::Challenge);
}

void AIFailure::OnGameModeStart(GameMode& gameMode) {
    lastPlayerActionIndex.reset();
    midPlayerActionIndex.reset();
    listening = true;
    // Listeners are added only when the board differs from the last game's; a replay on the same
    // board would otherwise register them twice.
    if (std::exchange(board, gameMode.board) != gameMode.board) {
        for (const Ref<Player>& player : board->players) {
            player->AddActionInitiatedListener(this);
            player->AddActionCompleteListener(this);
        }
    }
}

void AIFailure::OnActionComplete(PlayerActionIndex index) {
    lastPlayerActionIndex = index;
    if (!midPlayerActionIndex) {
        Engine::Log::Error("No midPlayerActionRecorded");
    }
    // Reads and clears the action under way in one step. An empty record differs from every index,
    // so a completion without a start logs both errors.
    if (std::exchange(midPlayerActionIndex, std::nullopt) != index) {
        Engine::Log::Error("Unknown playerAction completed");
    }
}

void AIFailure::CheckFailure() {
    // The flag is first set together with the board, so ShouldFail is not reached from here
    // without one.
    if (listening && ShouldFail()) {
        LogFailure(BoardDescriptor(*board).Parse());
    }
}

bool AIFailure::ShouldFail() const {
    const TurnBoardManager& turns = *board->turnManager;
    const Ref<AIController> computer = turns.activePlayer ? turns.activePlayer->controller.As<AIController>() : nullptr;
    // Idle alone is no failure: an action may be under way, the turns may be halted, or the turn
    // may be about to pass.
    return computer && computer->GetState() == AIController::State::Idle && !midPlayerActionIndex &&
           !turns.IsHalted() && !turns.nextFramePlayer;
}
