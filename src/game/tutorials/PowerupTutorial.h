#pragma once

#include "game/tutorials/Tutorial.h"

/// Teaches one powerup, once, in the first game to which the player brings it. A step leads through its groups of
/// buttons one tap at a time: the powerup's entry in the bar, then a pit.
class PowerupTutorial : public Tutorial {
public:
    static void Describe(Engine::TypeBuilder<PowerupTutorial>& type);

    bool IsLearned() const override { return false; }
    Engine::Ref<Engine::Sprite> PreviewImage() const override;
    std::string Title() const override;
    Engine::Color Color() const override;

    /// A powerup that the opponent has blocked cannot be tapped, so its lesson waits for another game.
    void TurnStarted(Player& player) override;
    void PowerupUsed(Powerup& used) override;
    void OnRecycle() override;

private:
    bool OnIsValid() const override;
    void OnBegin() override;
    void OnEndTutorial() override;
    void HighlightValidButtons(TutorialStep& step) override;
    void OnValidButtonPressed() override;

    /// Any entry of the bar stands for the one that shows the taught powerup.
    Engine::Node& ResolveGroup(Engine::Node& group) const;

    Engine::Ref<Powerup> powerup;
    int victoryBallAmount = 0;
    std::size_t validButtonParentIndex = 0;
};
