/*
 * Adds an extra-turn encouragement to the board's set when the tutorial begins and removes it when
 * the game ends. The listener registered at the beginning is what brings the end of the game here.
 */
#include "game/tutorials/AddExtraTurnEncouragementAppendage.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/localization/TranslateField.h"
#include "game/match/encouragements/MoveEncouragements.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"

ULVARO_REGISTER(AddExtraTurnEncouragementAppendage);

void AddExtraTurnEncouragementAppendage::Describe(Engine::TypeBuilder<AddExtraTurnEncouragementAppendage>& type) {
    using Self = AddExtraTurnEncouragementAppendage;
    type.Field("comment", &Self::comment, Redadaz::TranslateField{})
        .Field("announcer", &Self::announcer)
        .Field("reward", &Self::reward);
}

void AddExtraTurnEncouragementAppendage::OnTutorialBegun() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
    extraTurnEncouragement =
        GetBoard().GetNode().FindBelow<EncouragementSet>()->GetNode().Add<ExtraTurnEncouragement>();
    // The component is created at run time and has no authored values of its own, so it takes its
    // text, reward and announcer from this appendage.
    extraTurnEncouragement->comment = comment;
    extraTurnEncouragement->baseReward = reward;
    extraTurnEncouragement->announcer = announcer;
}

void AddExtraTurnEncouragementAppendage::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    if (extraTurnEncouragement) {
        // Clearing out has to come before the destruction, since it is a call on the live
        // component.
        extraTurnEncouragement->ClearOut();
        Engine::DestroyNow(extraTurnEncouragement);
    }
}
