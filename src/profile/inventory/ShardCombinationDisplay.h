#pragma once

#include "profile/inventory/ShardDisplays.h"

namespace Engine {
class ParticleSystem;
}

namespace Tamsel {
class Animatable;
class Effect;
class Page;
}  // namespace Tamsel

/// Celebrates a combination in the popup book on its node, and leaves the player on the stone page with the new stone
/// selected. It listens to the shard preview below its parent.
class ShardCombinationDisplay : public Engine::Component, public StoneShardsInventoryPreviewDisplay::CombineListener {
public:
    static void Describe(Engine::TypeBuilder<ShardCombinationDisplay>& type);

    void ShowCombine(StoneShard& shard);

private:
    void WhenStarted() override;
    void OnCombine(StoneShard& stoneShard) override { ShowCombine(stoneShard); }

    void ShowStone(Engine::Ref<Mercantile::Ware> stoneWare) const;

    Engine::Ref<Tamsel::Page> stonePage;
    Engine::Ref<Engine::RichText> stoneName;
    Engine::Ref<Engine::Image> stoneImage;
    Engine::Ref<Engine::ParticleSystem> shardParticles;
    Engine::Ref<Tamsel::Effect> combineEffect;
    /// Its clip has two events: the shards become the stone, and the page changes behind the popup.
    Engine::Ref<Tamsel::Animatable> animatable;
};
