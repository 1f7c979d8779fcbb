/*
 * Restarts a countdown whenever the turn goes to another player, and runs it down in fixed steps.
 * It registers for the game mode once, but listens for turn changes only between the mode's start
 * and end. When the time is up it announces that, counts the lapse if the player is human,
 * schedules the next player if it may, and quits the game after too many lapses.
 */
#include "match/board/TimedTurnsBoardManager.h"

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
// The places on screen that content names for the announcement; it is made through the `Announcer`.
#include "match/turns/AnnouncementDisplay.h"

ULVARO_REGISTER(TimedTurnsBoardManager);

void TimedTurnsBoardManager::Describe(Engine::TypeBuilder<TimedTurnsBoardManager>& type) {
    type.Field("timePerTurn", &TimedTurnsBoardManager::timePerTurn, Zekko::TestHookAttribute{}, Engine::AboveZero{})
        .Field("maxIgnoredTurns", &TimedTurnsBoardManager::maxIgnoredTurns)
        .Field("announcementText", &TimedTurnsBoardManager::announcementText, Redadaz::TranslateField{})
        .Field("announcer", &TimedTurnsBoardManager::announcer)
        .Field("opponentAnnouncer", &TimedTurnsBoardManager::opponentAnnouncer)
        .Field("changeTurn", &TimedTurnsBoardManager::changeTurn);
}

void TimedTurnsBoardManager::WhenStarted() {
    board = GetNode().FindAbove<Board>();
    announcerManager = board->GetNode().FindBelow<Announcer>();
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, Tag());
}

void TimedTurnsBoardManager::OnGameModeStart(GameMode& /*gameMode*/) {
    board->turnManager->AddTurnChangedListener(this);
    ignoredTurns = 0;
}

void TimedTurnsBoardManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    counting = false;
    board->turnManager->RemoveTurnChangedListener(this);
}

void TimedTurnsBoardManager::OnTurnChanged(Player& player, Engine::Ref<Player> /*previousPlayer*/) {
    if (player.IsPlayerControlled()) {
        player.EnableSlots();
    }
    counting = true;
    currentTimeCounter = timePerTurn;
    TimedTurnListeners.Trigger(&TimedTurnListener::OnTimedTurnStart, player);
}

void TimedTurnsBoardManager::EachFixedStep() {
    const TurnBoardManager& turns = *board->turnManager;
    // Between two rounds nobody is active.
    if (!counting || turns.IsHalted() || !turns.activePlayer) {
        return;
    }
    // Held at 0, so that the test for exactly zero below is met: 0.01 left and a step of 0.02 give
    // 0, not -0.01.
    currentTimeCounter = std::max(currentTimeCounter - Engine::Time::Delta(), 0.0f);
    TimedTurnListeners.Trigger(&TimedTurnListener::OnTimedTurnUpdate, currentTimeCounter);
    if (currentTimeCounter == 0) {
        CompleteCounter(*turns.activePlayer);
    }
}

void TimedTurnsBoardManager::CompleteCounter(Player& player) {
    // Stops the countdown first, or the next step would complete it again; the next turn change
    // restarts it.
    counting = false;
    const bool isHuman = player.IsPlayerControlled();
    announcerManager->Announce(this, isHuman ? announcer : opponentAnnouncer, announcementText);
    if (isHuman) {
        player.DisableSlots();
        ++ignoredTurns;
    }
    if (changeTurn) {
        // Only schedules the switch, which the turn manager makes in a later frame.
        ChangeTurns();
    }
    // With a limit of 3, the third lapse quits.
    if (ignoredTurns >= maxIgnoredTurns) {
        board->gameMode->QuitGame();
    }
    TimedTurnListeners.Trigger(&TimedTurnListener::OnTimedTurnComplete, player);
}

void TimedTurnsBoardManager::ChangeTurns() const {
    // Asks the board and not the turn manager, whose queue of extra turns is thus neither read nor
    // shortened.
    board->turnManager->SetPlayerTurn(board->GetNextPlayer(board->turnManager->activePlayer));
}
