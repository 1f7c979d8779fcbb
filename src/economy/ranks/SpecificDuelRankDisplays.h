#pragma once

#include "ui/widgets/TappableDisplay.h"

namespace Engine {
class Image;
class Label;
class Rect;
}  // namespace Engine
class DuelRankDisplay;
class DuelRankManager;

/// A small tappable display of one particular rank of the local player. It shows nothing until the online identity
/// is confirmed.
class SpecificDuelRankDisplay : public TappableDisplay {
public:
    static void Describe(Engine::TypeBuilder<SpecificDuelRankDisplay>& type);

    /// The rank manager, reached through the scene.
    static Engine::Ref<DuelRankManager> RankManager();

    Engine::Ref<DuelRankDisplay> duelRankDisplay;

protected:
    void WhenCreated() override;
    static bool IsConfirmed();
};

/// The player's rank now, with a refraction in its tier's colour.
class CurrentDuelRankDisplay : public SpecificDuelRankDisplay {
public:
    static void Describe(Engine::TypeBuilder<CurrentDuelRankDisplay>& type);

    void UpdateDisplay();

    /// Optional.
    Engine::Ref<Engine::Image> refraction;

private:
    void WhenEnabled() override { UpdateDisplay(); }
};

/// The next sub-rank up and the points still missing to it; its panel hides at the very top.
class NextTierDuelRankDisplay : public SpecificDuelRankDisplay {
public:
    static void Describe(Engine::TypeBuilder<NextTierDuelRankDisplay>& type);

    void UpdateDisplay();

    Engine::Ref<Engine::Rect> panel;
    Engine::Ref<Engine::Label> remainingRankUnits;

private:
    void WhenEnabled() override { UpdateDisplay(); }
    void WhenStarted() override;
};

/// The best rank the player ever held.
class MaxDuelRankDisplay : public SpecificDuelRankDisplay {
public:
    static void Describe(Engine::TypeBuilder<MaxDuelRankDisplay>& type);

    void UpdateDisplay();

private:
    void WhenEnabled() override { UpdateDisplay(); }
};
