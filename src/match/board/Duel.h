#pragma once

#include "match/board/GameMode.h"
#include "match/board/TurnBoardManager.h"
#include "match/modes/GameResults.h"

/// The game of two sides: the local player against the computer, a remote player or a bot.
class Duel : public GameMode, public TurnBoardManager::Halter {
public:
    static void Describe(Engine::TypeBuilder<Duel>& type);

    /// Has a controller of class `T` play the other side for this profile. Called before the launch.
    template <class T>
    T& SetOpponent(Engine::Ref<Profile> profile) {
        T& controller = OpponentSide().SetController<T>();
        controller.profile = profile;
        opponent = controller;
        return controller;
    }

    /// For whoever runs the match to call once the start is announced.
    void StartTurns();
    /// Ignored until the start is announced, and once the game is over.
    void QuitGame() override;
    /// Ends the game under way with no winner, as a fault that was neither side's cut it.
    void EndAsNoContest();
    void SetTheStage() override;

    Engine::Ref<Controller> opponent;

private:
    void WhenEnabled() override;
    void OnStartGame() override;
    void OnEndGame() override;
    Player& OpponentSide() const;
    GameResults BuildResults();

    /// A game has started since the duel was last enabled.
    bool played = false;
    bool isStartAnnounced = false;
    bool noContest = false;
    /// In whole unscaled seconds.
    int startTime = 0;
};
