#pragma once

#include "engine/animation/ParticleColor.h"
#include "engine/base/Listeners.h"
#include "engine/scene/Node.h"
#include "foundation/audio/Noise.h"
#include "goods/stars/Ranker.h"
#include "ui/framework/Callback.h"

namespace Engine {
class Image;
}
namespace Tamsel {
class Effect;
}

/// The star of one rank in a `RankDisplay`. Those of the first three ranks add up; a special star stands alone.
class Star : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Star>& type);

    Rank GetRank() const { return rank; }
    const Engine::ParticleColor& EnergyTransform() const { return energyTransform; }

    bool ShouldShow(Rank shown) const { return shown > Rank::Three ? rank == shown : rank <= shown; }
    void DisplayRank(Rank shown);
    virtual void ResetStar() { Light(false, true); }
    bool IsLit() const { return star && star->IsActive(); }

protected:
    void Light(bool isLit, bool hasFrame) const;

    /// The frame, which is optional, and the lit star.
    Engine::Ref<Engine::Image> empty;
    Engine::Ref<Engine::Node> star;

private:
    Rank rank = Rank::None;
    /// The colour of the energy that flies into a special star.
    Engine::ParticleColor energyTransform;
};

/// A star that lights up with effects and a sound, and more so the first time that it is won.
class AnimatedStar : public Star {
public:
    struct AnimatedShowListener {
        virtual ~AnimatedShowListener() = default;
        virtual void OnAnimatedShow(Star& star) = 0;
    };

    static void Describe(Engine::TypeBuilder<AnimatedStar>& type);

    void AddAnimatedShowListener(Engine::Ref<AnimatedShowListener> listener) { showListeners.Add(listener); }
    void RemoveAnimatedShowListener(Engine::Ref<AnimatedShowListener> listener) { showListeners.Remove(listener); }

    /// Marks the star if this earlier rank had won it already.
    void DisplayOldRank(Rank oldRank);
    /// These call back when the effects are over.
    Tamsel::Callback ShowStar();
    Tamsel::Callback ShowStarAfter(float time);

    bool CanUpgrade() const { return static_cast<bool>(upgradeEffect); }
    /// Sends its energy to the special star, and vanishes.
    Tamsel::Callback Upgrade(const Star& specialStar);
    void ResetStar() override;

private:
    Engine::Listeners<AnimatedShowListener> showListeners;
    Engine::Ref<Engine::Image> pastStar;
    Engine::Ref<Tamsel::Effect> showEffect;
    Engine::Ref<Tamsel::Effect> newShowEffect;
    /// Its node carries a `TrailTarget`.
    Engine::Ref<Tamsel::Effect> upgradeEffect;
    Brumo::Noise showSound;

    bool showingOldRank = false;
};
