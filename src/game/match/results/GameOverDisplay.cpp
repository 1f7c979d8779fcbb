/*
 * Ties the result pages of a book to the games they report on. The screen listens for duels of its
 * own tag and, when one starts, stores itself in the mode, where other code can reach it.
 * BeginSequence keeps the results, opens a new sequence and fills in the score lines. Dismiss ends
 * that sequence and returns the book to its default page, and Rematch builds on it.
 */
#include "game/match/results/GameOverDisplay.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/stars/RankDisplay.h"
#include "engine/reflection/Reflect.h"
#include "foundation/audio/NoiseSet.h"
#include "game/match/hud/VictoryTextDisplay.h"
#include "game/match/results/DefeatDisplay.h"
#include "game/match/results/FinalScoreDisplay.h"
#include "match/board/Duel.h"
#include "ui/framework/Book.h"

void GameOverDisplay::Describe(Engine::TypeBuilder<GameOverDisplay>& type) {
    type.Field("victory", &GameOverDisplay::victory)
        .Field("loss", &GameOverDisplay::loss)
        .Field("victoryNoise", &GameOverDisplay::victoryNoise)
        .Field("lossNoise", &GameOverDisplay::lossNoise);
}

void GameOverDisplay::TriggerDeclarationCompleteListeners(bool win) const {
    listeners.Trigger(&DeclarationCompleteListener::OnDeclarationComplete, win);
}

Tamsel::Callback GameOverDisplay::Dismiss() {
    // Ending the sequence first stops its steps from acting on a page that is about to leave.
    sequence.reset();
    // With a page still moving, or the default page already showing, there is no turn to wait for,
    // so the default page is opened directly.
    if (book->InTransition() || book->DefaultPage() == &book->CurrentPage()) {
        book->OpenPage(*book->DefaultPage());
        return Tamsel::Callback::Instant;
    }
    return book->GoToDefaultAndWait();
}

void GameOverDisplay::Rematch() {
    // The restart waits for the book to be back on its default page, while the music resumes
    // without waiting.
    Dismiss().Then(*this, [] { GameModeManager::Instance()->previousGameMode->Restart(); });
    ResumeMusic();
}

void GameOverDisplay::WhenLoaded() {
    // The pages may be inactive when this runs, and a search without this flag could miss what is
    // on them.
    constexpr auto kHiddenToo = Engine::Include::Inactive;
    book = GetNode().Find<Tamsel::Book>();
    victoryRankDisplay = victory->GetNode().FindBelow<AnimatedRankDisplay>(kHiddenToo);
    prizeDisplayManager = victory->GetNode().FindBelow<PrizeDisplayManager>(kHiddenToo);
    victoryTextDisplay = victory->GetNode().FindBelow<VictoryTextDisplay>(kHiddenToo);
    lossRankDisplay = loss->GetNode().FindBelow<RankDisplay>(kHiddenToo);
    defeatDisplay = loss->GetNode().FindBelow<DefeatDisplay>(kHiddenToo);
    finalScoreDisplay = victory->GetNode().FindBelow<FinalScoreDisplay>(kHiddenToo);
    lossScoreDisplay = loss->GetNode().FindBelow<FinalScoreDisplay>(kHiddenToo);
}

void GameOverDisplay::OnGameModeStart(GameMode& mode) {
    gameMode = mode;
    mode.gameOverDisplay = this;
}

void GameOverDisplay::BeginSequence(const GameResults& results) {
    gameResults = results;
    sequence.emplace();
    for (const auto& score : {finalScoreDisplay, lossScoreDisplay}) {
        if (score) {
            score->Show(results);
        }
    }
}

bool GameOverDisplay::IsAwaitingChoice() const {
    // Dismiss clears the sequence before it moves the book, so a second tap is refused even before
    // the transition begins.
    return sequence && !book->InTransition();
}

void GameOverDisplay::ResumeMusic() {
    Brumo::NoiseSet::Stream->Resume();
}

void GameOverDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, Tag());
}
