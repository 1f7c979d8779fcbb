#pragma once

#include "foundation/core/Approacher.h"
#include "ui/framework/Callback.h"

namespace Engine {
class Label;
class Rect;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel
class DuelRankDisplay;
class DuelRankList;

/// The rank after an online game: the change as a label, the number counting to the new rank, and the badge swapping
/// with an effect when the change crosses into another sub-rank. The game-over screen includes its template.
class RankChangeDisplay : public Engine::Component, public Core::Approacher::ApproachListener {
public:
    static void Describe(Engine::TypeBuilder<RankChangeDisplay>& type);

    void Display(int rank);
    /// Fires once the change has been shown.
    Tamsel::Callback ChangeRank(int rank, int rankAmount);

    void OnStartApproach() override {}
    void OnValueChange() override;
    void OnFinishApproach() override;

    float rankUpDelay = 0;
    float rankDownDelay = 0;
    Core::LinearApproacher rankApproacher;
    Engine::Ref<Tamsel::Effect> rankUpEffect;
    Engine::Ref<Tamsel::Effect> rankDownEffect;
    /// Optional.
    Engine::Ref<Tamsel::Animatable> rankUpAnimatable;
    std::vector<Engine::Ref<Engine::Rect>> fromRanks;
    std::vector<Engine::Ref<Engine::Rect>> toRanks;
    Engine::Ref<Engine::Rect> rankUp;
    Engine::Ref<Engine::Rect> rankDown;
    Engine::Ref<Engine::Label> rankUpText;
    Engine::Ref<Engine::Label> rankDownText;
    Engine::Ref<Engine::Label> rankText;
    /// Optional.
    Engine::Ref<Tamsel::Animatable> rankTextChangeAnimatable;
    Engine::Ref<DuelRankList> duelRankList;
    Engine::Ref<DuelRankDisplay> duelRankDisplay;
    Tamsel::Callback callback;
    bool simpleRankChange = false;

private:
    struct Direction {
        Engine::Ref<Engine::Label> text;
        std::string prefix;
        Engine::Ref<Tamsel::Effect> effect;
        float delay = 0;
        Engine::Ref<Engine::Rect> label;
        Engine::Ref<Tamsel::Animatable> animatable;
    };

    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenStarted() override { rankApproacher.AddIntApproachListener(this); }
    void EachFixedStep() override { rankApproacher.Update(); }

    Engine::Ref<DuelRankList> List() const;
    void HideLabels() const;
    void ShowChange(const Direction& direction, int rank, int amount);

    int targetRank = 0;
};
