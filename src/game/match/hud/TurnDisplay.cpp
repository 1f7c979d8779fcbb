#include "game/match/hud/TurnDisplay.h"

#include "engine/reflection/Reflect.h"

using Engine::Ref;

ULVARO_REGISTER(TurnDisplay);

void TurnDisplay::Describe(Engine::TypeBuilder<TurnDisplay>& type) {
    type.Field("yourTurn", &TurnDisplay::yourTurn)
        .Field("opponentTurn", &TurnDisplay::opponentTurn)
        .Field("turnBoardManager", &TurnDisplay::turnBoardManager)
        .Field("yourTurnNoise", &TurnDisplay::yourTurnNoise)
        .Field("opponentTurnNoise", &TurnDisplay::opponentTurnNoise);
}

void TurnDisplay::WhenStarted() {
    turnBoardManager->AddTurnListener(this);
    turnBoardManager->GetNode().FindBelow<VictoryRule>()->AddVictorFoundListener(this, VictoryRule::kFirstStep);
    GameModeManager::Instance()->AddGameModeListener(this);
    yourTurnAnimation = yourTurn->GetClip();
    opponentTurnAnimation = opponentTurn->GetClip();
}

void TurnDisplay::WhenDisabled() {
    // The table can leave while a banner is still fading.
    yourTurn->Stop();
    opponentTurn->Stop();
    showing = nullptr;
}

void TurnDisplay::OnTurn(Player& player) {
    yourTurn->SetClip(yourTurnAnimation);
    opponentTurn->SetClip(opponentTurnAnimation);
    // The rules hear of a turn first, so this may be the turn at which the game was found to be won.
    if (!turnBoardManager->GetNode().FindBelow<VictoryRule>()->IsVictorFound()) {
        Show(player.IsPlayerControlled() ? yourTurn : opponentTurn);
    }
}

float TurnDisplay::OnVictorFound(Player& /*victor*/, VictoryRule::VictoryType /*victoryType*/) {
    Show(nullptr);
    return 0;
}

void TurnDisplay::Show(Ref<Tamsel::Animatable> banner) {
    const Ref<Tamsel::Animatable> shown = std::exchange(showing, banner);
    if (banner && banner != shown) {
        banner->PlayForward();
        (banner == yourTurn ? yourTurnNoise : opponentTurnNoise).Play();
    }
    if (shown && banner != shown) {
        shown->PlayReverse();
    }
}
