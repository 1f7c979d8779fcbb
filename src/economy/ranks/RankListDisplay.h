#pragma once

#include <optional>

#include "foundation/core/Approacher.h"
#include "ui/widgets/TappableDisplay.h"

namespace Engine {
class ScrollView;
}
class DuelRank;

/// The list of every tier, one league each, which glides to the player's tier when it opens, and to the tier of any
/// rank display tapped in it.
class RankListDisplay : public Engine::Component,
                        public Core::Approacher::ApproachListener,
                        public TappableDisplay::OnDisplayTappedListener {
public:
    static void Describe(Engine::TypeBuilder<RankListDisplay>& type);

    void ScrollToDuelRank(const Engine::Ref<DuelRank>& duelRank);
    void ScrollToCurrentDuelRank();
    void OnTapCurrentDuelRank() { ScrollToCurrentDuelRank(); }
    /// Nothing above the top sub-rank.
    void OnTapNextDuelRank();
    /// The vertical scroll position, 1 at the top, that shows the tier's league; none without that league.
    std::optional<float> GetScrollTarget(const Engine::Ref<DuelRank>& duelRank) const;

    void OnStartApproach() override {}
    void OnValueChange() override;
    void OnFinishApproach() override {}
    void OnOnDisplayTapped(TappableDisplay& display) override;

    Engine::Ref<Engine::ScrollView> scrollRect;
    Core::SmoothApproacher scrollApproacher;

private:
    void WhenEnabled() override;
    void WhenStarted() override;
    void EachFrame() override { scrollApproacher.Update(); }

    bool started = false;
};
