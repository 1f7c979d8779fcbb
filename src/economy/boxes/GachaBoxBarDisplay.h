#pragma once

#include "economy/boxes/GachaBox.h"
#include "economy/stars/Star.h"
#include "foundation/core/Approacher.h"
#include "match/board/GameModeManager.h"

namespace Engine {
class Clip;
class ParticleSystem;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class PopupBook;
}  // namespace Tamsel

/// The bar that fills with stars toward the star box, and opens it when it is full and tapped. After a win it lags
/// behind the stored count, and takes in each new star as the game-over screen shows it.
class GachaBoxBarDisplay : public Engine::Component,
                           public AnimatedStar::AnimatedShowListener,
                           public GameModeManager::GameModeListener,
                           public GachaBoxOpener {
public:
    static void Describe(Engine::TypeBuilder<GachaBoxBarDisplay>& type);

    /// Catches up with the stored count without waiting for the stars.
    void SkipStarAbsorption();
    /// Opens a full box, and shakes a locked one.
    void OnTapOrb();
    void OnLockPress() const;

    void OnAnimatedShow(Star& star) override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    const Engine::Node& BoxDisplayMoveSource() const override;

    Engine::Signal<> OnBarFilled;
    /// A full box was opened from the bar, by its orb or by the prompt's Open.
    Engine::Signal<> OnBoxOpened;

private:
    void WhenStarted() override;
    void EachFrame() override { approacher.Update(); }

    static float GetStarRatio(int count);
    /// Shows the stored count and the present box at once.
    void UpdateDisplay();
    void ApproachStars(int count);
    void UpdateRatio() const;
    void ShowProgress(float completionAmount) const;
    void CheckDisplayFullBox(bool withEffect);
    void DisplayFillUpEffect() const;
    void ReplaceBoxIcon();

    std::vector<Engine::Ref<Engine::Image>> fillers;
    /// These take the box's colour and its hue.
    std::vector<Engine::Ref<Engine::Image>> glows;
    std::vector<Engine::Ref<Engine::Image>> hues;
    Engine::Ref<Engine::Image> boxIcon;
    /// Brightens as the bar fills.
    Engine::Ref<Engine::Image> exciter;
    Engine::Ref<Engine::Image> fullGlow;
    Engine::Ref<Engine::Clip> fillUpClip;
    /// Plays while the bar moves.
    Engine::Ref<Engine::ParticleSystem> changeEffect;
    Engine::Ref<Tamsel::Animatable> insufficientAlert;
    Engine::Ref<Tamsel::PopupBook> openBoxPrompt;
    /// For a star that finds the bar full.
    Engine::Ref<Tamsel::Effect> wastedStarsEffect;
    Engine::Ref<Tamsel::Effect> fullBoxEffect;
    Engine::Ref<Tamsel::Effect> fillUpEffect;
    /// The shown ratio, from 0 to 1.
    Core::SmoothApproacher approacher;

    int stars = 0;
    Rank oldRank = Rank::None;
    bool showingFullBox = false;
};
