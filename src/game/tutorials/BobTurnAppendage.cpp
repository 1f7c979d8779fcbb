#include "game/tutorials/BobTurnAppendage.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/match/hud/TurnDisplay.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(BobTurnAppendage);

void BobTurnAppendage::Describe(Engine::TypeBuilder<BobTurnAppendage>& type) {
    type.Field("interval", &BobTurnAppendage::interval).Field("bobTurnAnimation", &BobTurnAppendage::bobTurnAnimation);
}

void BobTurnAppendage::OnTutorialBegun() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
    GetBoard().turnManager->AddTurnListener(this);
    GetBoard().GetPlayerControlledPlayer()->AddActionInitiatedListener(this);
}

void BobTurnAppendage::OnTurn(Player& player) {
    playingBob.Stop();
    if (player.IsPlayerControlled()) {
        playingBob = StartRoutine(Bob());
    }
}

void BobTurnAppendage::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    playingBob.Stop();
    GameModeManager::Instance()->RemoveGameModeListener(this);
    GetBoard().turnManager->RemoveTurnListener(this);
    GetBoard().GetPlayerControlledPlayer()->RemoveActionInitiatedListener(this);
}

Engine::Routine BobTurnAppendage::Bob() {
    const auto banner = GetBoard().gameMode->GetNode().FindBelow<TurnDisplay>()->yourTurn;
    while (true) {
        co_await Engine::Seconds(interval);
        // A halted game, such as one that is being won, waits for nobody.
        if (!GetBoard().turnManager->IsHalted()) {
            banner->PlayForward(bobTurnAnimation);
        }
    }
}
