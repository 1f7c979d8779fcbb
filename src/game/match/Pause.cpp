/*
 * Moves a book between its default page and the pause page, with the paused flag kept in step. On
 * creation it hands itself to the mode above it, which is how the corner button reaches it.
 */
#include "game/match/Pause.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(Pause);

void Pause::Describe(Engine::TypeBuilder<Pause>& type) {
    type.Field("pause", &Pause::pause)
        .Method("TogglePause", &Pause::TogglePause)
        .Method("ResumeGame", &Pause::ResumeGame)
        .Method("OnTapQuitGame", &Pause::OnTapQuitGame);
}

void Pause::WhenCreated() {
    book = GetNode().Find<Tamsel::Book>();
    gameMode = GetNode().FindAbove<GameMode>();
    if (gameMode) {
        gameMode->pause = this;
        GameModeManager::Instance()->AddGameModeListener(this);
    }
}

void Pause::PauseGame() {
    paused = true;
    book->GoToPage(*pause);
}

void Pause::ResumeGame() {
    paused = false;
    book->GoToDefault();
}

void Pause::OnTapQuitGame() {
    // Cleared first, so that OnGameModeEnd, which follows from the quitting, does not turn the
    // book again.
    paused = false;
    book->GoToDefaultAndWait().Then(*this, [this] { gameMode->QuitGame(); });
}

void Pause::OnGameModeEnd(GameMode& /*mode*/, const GameResults& /*gameResults*/) {
    if (paused) {
        ResumeGame();
    }
}
