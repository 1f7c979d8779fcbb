/*
 * Declares a turn clock that takes its cues from the game mode and the turn manager. It passes
 * them on to two separate sets of listeners: one follows the countdown, the other is told only
 * when a caller asks for it. The limits are public, so other code can change them during a game.
 */
#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/TurnBoardManager.h"
#include "match/turns/Announcer.h"

/// Gives each player's go a time limit in timed games. The countdown stands still while the turns are halted, and runs
/// on through a free turn. A human who lets it run out too often forfeits.
class TimedTurnsBoardManager : public Engine::Component,
                               public GameTagProvider,
                               public GameModeManager::GameModeListener,
                               public TurnBoardManager::TurnChangedListener,
                               public AnnouncementMaker,
                               public Zekko::Testable {
public:
    // Follows the countdown. Updates come at each fixed step in which the clock runs, and
    // completion only if the time runs out; a turn played in time just leads to the next start.
    struct TimedTurnListener {
        virtual ~TimedTurnListener() = default;
        virtual void OnTimedTurnStart(Player& player) = 0;
        // The last call before completion passes exactly 0.
        virtual void OnTimedTurnUpdate(float timeRemaining) = 0;
        virtual void OnTimedTurnComplete(Player& player) = 0;
    };

    struct TimedTurnChangeListener {
        virtual ~TimedTurnChangeListener() = default;
        virtual void OnTimedTurnChange() = 0;
    };

    static void Describe(Engine::TypeBuilder<TimedTurnsBoardManager>& type);

    void AddTimedTurnListener(Engine::Ref<TimedTurnListener> listener) { TimedTurnListeners.Add(listener); }
    void RemoveTimedTurnListener(Engine::Ref<TimedTurnListener> listener) { TimedTurnListeners.Remove(listener); }
    void AddTimedTurnChangeListener(Engine::Ref<TimedTurnChangeListener> listener) {
        TimedTurnChangeListeners.Add(listener);
    }
    void RemoveTimedTurnChangeListener(Engine::Ref<TimedTurnChangeListener> listener) {
        TimedTurnChangeListeners.Remove(listener);
    }
    // Neither the countdown nor `ChangeTurns` calls this.
    void TriggerTimedTurnChangeListeners() const {
        TimedTurnChangeListeners.Trigger(&TimedTurnChangeListener::OnTimedTurnChange);
    }

    GameTag Tag() const override { return GameTag::TimedTurns; }
    void ChangeTurns() const;
    // With a limit of 3 and one lapse, 2 are left.
    int GetIgnoredTurnsRemaining() const { return maxIgnoredTurns - ignoredTurns; }

    // Read when the turn changes, so a new value does not touch the countdown under way. Content
    // must set it above zero.
    float timePerTurn = 0;
    int maxIgnoredTurns = 0;
    /// Off while online play passes the turn itself.
    bool changeTurn = true;

private:
    void WhenStarted() override;
    void EachFixedStep() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnTurnChanged(Player& player, Engine::Ref<Player> previousPlayer) override;
    void CompleteCounter(Player& player);

    Engine::Listeners<TimedTurnListener> TimedTurnListeners;
    Engine::Listeners<TimedTurnChangeListener> TimedTurnChangeListeners;
    std::string announcementText;
    Engine::Ref<AnnouncementDisplay> announcer;
    Engine::Ref<AnnouncementDisplay> opponentAnnouncer;
    // True from a turn change until the time runs out or the game mode ends; a halt does not clear
    // it.
    bool counting = false;
    float currentTimeCounter = 0;
    Engine::Ref<Board> board;
    Engine::Ref<Announcer> announcerManager;
    /// The human's, over the whole game.
    int ignoredTurns = 0;
};
