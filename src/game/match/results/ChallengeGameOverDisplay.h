#pragma once

#include <functional>

#include "game/match/results/GameOverDisplay.h"

namespace Engine {
class Rect;
}

class CharacterProfile;
class NextChallengerLevelUpDisplay;

/// Ends a campaign game: it plays the victory or the loss, and offers a rematch, the next challenger and the way home.
class ChallengeGameOverDisplay : public GameOverDisplay {
public:
    static void Describe(Engine::TypeBuilder<ChallengeGameOverDisplay>& type);

    GameTag Tag() const override { return GameTag::Challenge; }
    void ShowResults(const GameResults& results) override;

    /// Needs a ticket.
    void OnTapRematch();
    void OnTapNext();
    void OnTapCharacters();
    void OnTapChallengeLevelUp() {}

    /// Needs a ticket. Goes home instead after the last challenger.
    void GoToNextChallenger();
    /// Has the map open the next challenger once it has unlocked it.
    void GoToHome();

    // Onboarding sets these two.
    bool shouldGoToNextChallenger = false;
    /// Leaves the stage as it is, and the next challenger's popup shut.
    bool shouldHidePlayerAvatar = false;
    /// When set, runs in the place of `GoToHome`.
    std::function<void()> onGoToHome;

private:
    void OnGameModeStart(GameMode& mode) override;

    void DecideVictory();
    void Victory();
    void ShowStars();
    void ShowWinnings();
    void Loss();
    void ShowDefeat();
    void ShowCharacterButtonSiblings() const;
    void LeaveForHome();
    Engine::Ref<CharacterProfile> ChallengerAfterOpponent() const;

    Engine::Ref<Tamsel::Page> home;
    std::vector<Engine::Ref<Engine::Rect>> characterButtons;
};
