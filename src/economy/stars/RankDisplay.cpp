/*
 * Shows a rank on the stars below the node, either at once or as a timed reveal. The stars are
 * looked up on each call, inactive ones included, so nothing needs refreshing when they change.
 * The reveal hands back a callback, so that a caller can go on when the stars are done.
 */
#include "economy/stars/RankDisplay.h"

#include "engine/reflection/Reflect.h"

using Tamsel::Callback;

namespace {

/// How long the reveal of no stars takes, in seconds.
constexpr float kNoStarsTime = 1;

}  // namespace

ULVARO_REGISTER(RankDisplay);

void RankDisplay::Describe(Engine::TypeBuilder<RankDisplay>& /*type*/) {}

void RankDisplay::DisplayRank(Rank rank) const {
    for (const auto& star : Stars()) {
        star->DisplayRank(rank);
    }
}

void RankDisplay::Clear() const {
    for (const auto& star : Stars()) {
        star->ResetStar();
    }
}

ULVARO_REGISTER(AnimatedRankDisplay);

void AnimatedRankDisplay::Describe(Engine::TypeBuilder<AnimatedRankDisplay>& type) {
    type.Base<RankDisplay>()
        .Field("starSpacing", &AnimatedRankDisplay::starSpacing)
        .Field("specialStarSpacing", &AnimatedRankDisplay::specialStarSpacing)
        .Field("clearOnDisable", &AnimatedRankDisplay::clearOnDisable);
}

void AnimatedRankDisplay::WhenDisabled() {
    if (clearOnDisable) {
        Clear();
    }
}

std::vector<Engine::Ref<AnimatedStar>> AnimatedRankDisplay::AnimatedStars() const {
    return GetNode().FindAllBelow<AnimatedStar>(Engine::Include::Inactive);
}

Engine::Ref<AnimatedStar> AnimatedRankDisplay::GetStar(Rank rank) const {
    const auto stars = AnimatedStars();
    const auto star = std::ranges::find(stars, rank, &Star::GetRank);
    return star != stars.end() ? *star : nullptr;
}

void AnimatedRankDisplay::DisplayOldRank(Rank rank) const {
    for (const auto& star : AnimatedStars()) {
        star->DisplayOldRank(rank);
    }
}

Callback AnimatedRankDisplay::DisplayRankAnimated(Rank rank) {
    return rank > Rank::Three ? DisplaySpecial(rank) : DisplayStars(rank);
}

Callback AnimatedRankDisplay::DisplayStars(Rank rank) const {
    // Without a star to show, the loop would leave `last` with nothing to complete it, so a fixed
    // wait stands in.
    if (rank == Rank::None) {
        return Callback::After(kNoStarsTime);
    }
    const auto stars = AnimatedStars();
    Callback last;
    // The rank serves as the number of stars, and `at` throws if there are fewer. With the default
    // spacing, three stars start after 0, 0.8 and 1.6 seconds.
    for (std::size_t i = 0; i < static_cast<std::size_t>(rank); ++i) {
        last = stars.at(i)->ShowStarAfter(starSpacing * static_cast<float>(i));
    }
    return last;
}

Callback AnimatedRankDisplay::DisplaySpecial(Rank rank) {
    DisplayStars(Rank::Three);
    Callback done;
    // Runs one spacing after the third star has started, at 2.4 seconds by default. The rank must
    // have a star of its own below the display.
    RunAfter(starSpacing * static_cast<float>(Rank::Three), [this, rank, done] {
        AnimatedStar& special = *GetStar(rank);
        // Stays instant if no star can upgrade, so that `done` still completes. Otherwise `done`
        // follows the last upgrade started, not the special star's own reveal.
        Callback upgraded = Callback::Instant;
        for (const auto& star : AnimatedStars()) {
            if (star->CanUpgrade()) {
                upgraded = star->Upgrade(special);
            }
        }
        special.ShowStarAfter(specialStarSpacing);
        upgraded.Then(done.Caller());
    });
    return done;
}

ULVARO_REGISTER(StarRankDisplay);

void StarRankDisplay::Describe(Engine::TypeBuilder<StarRankDisplay>& type) {
    type.Base<PopupDisplay>().Method("OnTapClose", &StarRankDisplay::OnTapClose);
}
