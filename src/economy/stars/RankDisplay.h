#pragma once

#include "economy/stars/Star.h"
#include "ui/shell/PopupDisplay.h"

/// Shows a rank on the stars below it, which lie in the order of their ranks.
class RankDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RankDisplay>& type);

    std::vector<Engine::Ref<Star>> Stars() const { return GetNode().FindAllBelow<Star>(Engine::Include::Inactive); }

    void DisplayRank(Rank rank) const;
    void Clear() const;
};

/// Reveals a rank star by star. For a special rank the three plain stars come first, and then melt into its star.
class AnimatedRankDisplay : public RankDisplay {
public:
    static void Describe(Engine::TypeBuilder<AnimatedRankDisplay>& type);

    std::vector<Engine::Ref<AnimatedStar>> AnimatedStars() const;
    /// Empty when there is no star of that rank.
    Engine::Ref<AnimatedStar> GetStar(Rank rank) const;

    /// Marks the stars that the player had won before.
    void DisplayOldRank(Rank rank) const;
    /// The display must be active.
    Tamsel::Callback DisplayRankAnimated(Rank rank);

private:
    void WhenDisabled() override;

    Tamsel::Callback DisplayStars(Rank rank) const;
    Tamsel::Callback DisplaySpecial(Rank rank);

    /// In seconds: from one star to the next, and from the melting to the special star.
    float starSpacing = 0.8f;
    float specialStarSpacing = 1.5f;
    bool clearOnDisable = true;
};

/// The popup that explains how stars are won.
class StarRankDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<StarRankDisplay>& type);

    void OnTapClose() { Close(); }
};
