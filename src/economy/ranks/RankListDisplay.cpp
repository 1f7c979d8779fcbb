/*
 * Glides a scroll view to the league of a wanted tier. The requests, from opening the list, from
 * its two buttons or from a tapped rank display, end in ScrollToDuelRank, which asks
 * GetScrollTarget for a position and starts the approacher. The approacher is updated every frame
 * and reports back through OnValueChange, which moves the view.
 */
#include "economy/ranks/RankListDisplay.h"

#include <cmath>

#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/DuelRankManager.h"
#include "economy/ranks/DuelRankMeterDisplays.h"
#include "economy/ranks/SpecificDuelRankDisplays.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/ScrollView.h"

ULVARO_REGISTER(RankListDisplay);

void RankListDisplay::Describe(Engine::TypeBuilder<RankListDisplay>& type) {
    type.Field("scrollRect", &RankListDisplay::scrollRect)
        .Field("scrollApproacher", &RankListDisplay::scrollApproacher)
        .Method("OnTapCurrentDuelRank", &RankListDisplay::OnTapCurrentDuelRank)
        .Method("OnTapNextDuelRank", &RankListDisplay::OnTapNextDuelRank);
}

void RankListDisplay::WhenStarted() {
    started = true;
    scrollApproacher.AddFloatApproachListener(this);
    // Starts the approacher at the view's real position, so that it does not begin from a value of
    // its own.
    scrollApproacher.Set(scrollRect->NormalizedPosition().y);
    ScrollToCurrentDuelRank();
    for (const auto& display : GetNode().FindAllBelow<SpecificDuelRankDisplay>()) {
        display->AddOnDisplayTappedListener(this);
    }
}

void RankListDisplay::WhenEnabled() {
    // The first time, the start scrolls once the leagues are laid out.
    if (started) {
        ScrollToCurrentDuelRank();
    }
}

void RankListDisplay::ScrollToCurrentDuelRank() {
    if (const auto manager = DuelRankManager::Find()) {
        ScrollToDuelRank(manager->GetDuelRank());
    }
}

void RankListDisplay::OnTapNextDuelRank() {
    const auto manager = DuelRankManager::Find();
    if (!manager) {
        return;
    }
    // This is the next sub-rank, not the next tier: while the player's tier has a higher sub-rank,
    // the list goes to that same tier.
    const DuelSubRank next = manager->duelRankList->GetNextDuelSubRank(manager->GetDuelSubRank());
    if (!next.IsNull()) {
        ScrollToDuelRank(next.duelRank);
    }
}

void RankListDisplay::OnOnDisplayTapped(TappableDisplay& display) {
    // Other kinds of tappable display are ignored. One that has no tier to show yet passes a null
    // tier, which GetScrollTarget turns down.
    if (const auto* specific = dynamic_cast<SpecificDuelRankDisplay*>(&display);
        specific != nullptr && specific->duelRankDisplay) {
        ScrollToDuelRank(specific->duelRankDisplay->showingDuelSubRank.duelRank);
    }
}

// Takes the first league found as the top of the list and the last as the bottom, so the leagues'
// order in the scene must match their order on screen.
std::optional<float> RankListDisplay::GetScrollTarget(const Engine::Ref<DuelRank>& duelRank) const {
    const auto leagues = GetNode().FindAllBelow<LeagueDisplay>(Engine::Include::Inactive);
    const auto target = std::ranges::find(leagues, duelRank, [](const auto& league) { return league->duelRank; });
    // The null check matters even after the search, since a league without a tier would match a
    // null one.
    if (!duelRank || target == leagues.end()) {
        return std::nullopt;
    }
    const auto height = [](const Engine::Ref<LeagueDisplay>& league) {
        return std::abs(league->GetNode().GetRect()->AnchoredPosition().y);
    };
    const float span = std::abs(leagues.front()->GetNode().GetRect()->AnchoredPosition().y -
                                leagues.back()->GetNode().GetRect()->AnchoredPosition().y);
    // A single league fills the list: its top is the place.
    if (span == 0) {
        return 1.0F;
    }
    // The last league maps to 0 and the first to 1. With leagues at heights 100, 500 and 900 the
    // span is 800, and the middle one gives (1.125 - 0.625) / (1.125 - 0.125) = 0.5.
    return Engine::InverseLerp(height(leagues.back()) / span, height(leagues.front()) / span, height(*target) / span);
}

void RankListDisplay::ScrollToDuelRank(const Engine::Ref<DuelRank>& duelRank) {
    const std::optional<float> target = GetScrollTarget(duelRank);
    if (!target) {
        return;
    }
    Engine::Log::Info(Engine::Format("Scroll To {}", *target));
    // The player may have dragged the list since the last glide; without this the view would jump
    // back to where that one ended.
    scrollApproacher.Set(scrollRect->NormalizedPosition().y);
    scrollApproacher.Approach(*target);
}

void RankListDisplay::OnValueChange() {
    scrollRect->SetVerticalPosition(scrollApproacher.displayValue);
}
