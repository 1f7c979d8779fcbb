/*
 * Plays a duel against a computer opponent and shows its score. Launch gives the duel its opponent
 * and hands it to the manager, whose start notice comes back to OnGameModeStart and sets the turns
 * going. At the end ShowResults fills the popup, and Dismiss hides it before another game.
 */
#include "game/match/Practice.h"

#include "engine/base/Format.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "game/ai/AIController.h"
#include "game/engine/board/Ball.h"
#include "game/engine/modes/Duel.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(PracticeProfile);

void PracticeProfile::Describe(Engine::TypeBuilder<PracticeProfile>& type) {
    type.Field("skill", &PracticeProfile::skill)
        .Field("look", &PracticeProfile::look)
        .Field("avatarView", &PracticeProfile::avatarView)
        .Field("balls", &PracticeProfile::balls)
        .Field("isLocalPlayer", &PracticeProfile::isLocalPlayer);
}

ULVARO_REGISTER(PracticeDuel);

void PracticeDuel::Describe(Engine::TypeBuilder<PracticeDuel>& type) {
    type.Field("opponent", &PracticeDuel::opponent).Method("Play", &PracticeDuel::Play);
}

void PracticeDuel::Launch(GameTag tags) {
    GameModeManager& manager = *GameModeManager::Instance();
    if (!manager.IsInGame()) {
        // The opponent has to be in place before the launch, because the duel reads its profile as
        // soon as it starts.
        manager.GetGameMode<Duel>()->SetOpponent<AIController>(opponent);
        manager.LaunchGameMode<Duel>(tags);
    }
}

void PracticeDuel::OnGameModeStart(GameMode& gameMode) {
    Engine::Ref(gameMode).As<Duel>()->StartTurns();
}

ULVARO_REGISTER(PracticeResults);

void PracticeResults::Describe(Engine::TypeBuilder<PracticeResults>& type) {
    type.Field("victory", &PracticeResults::victory)
        .Field("defeat", &PracticeResults::defeat)
        .Field("score", &PracticeResults::score);
}

void PracticeResults::ShowResults(const GameResults& results) {
    const bool hasWon = results.winner.profile->IsLocalPlayer();
    victory->SetActive(hasWon);
    defeat->SetActive(!hasWon);
    const PlayerGameResult& loser = results.losers.at(0);
    // The human's score stands on the left whoever won: a win by 40 to 32 reads "40 : 32", and a
    // loss by the same score "32 : 40".
    score->SetText(
        Engine::Format("{} : {}", (hasWon ? results.winner : loser).score, (hasWon ? loser : results.winner).score));
    GetNode().Find<Tamsel::PopupBook>()->Popup();
}

Tamsel::Callback PracticeResults::Dismiss() {
    GetNode().Find<Tamsel::PopupBook>()->Hide();
    // The hiding is not waited for, so a new game can start at once.
    return Tamsel::Callback::Instant;
}
