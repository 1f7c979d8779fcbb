/*
 * Plays the scene in which a set of shards becomes a stone. It registers with the shard preview at
 * start, and a successful combination there leads to ShowCombine. That fills and opens the popup,
 * waits, then plays a clip whose events set off the effect and the page change, and hides the
 * popup at the end.
 */
#include "profile/inventory/ShardCombinationDisplay.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Ball.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "profile/inventory/StoneShard.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/Effect.h"
#include "ui/framework/PopupBook.h"

namespace {

/// Lets the popup arrive first.
constexpr float kShowDelay = 0.5f;
// These number the clip's events, so the clip must keep them in this order.
constexpr int kCombinedEvent = 0;
constexpr int kTurnPageEvent = 1;

}  // namespace

ULVARO_REGISTER(ShardCombinationDisplay);

void ShardCombinationDisplay::Describe(Engine::TypeBuilder<ShardCombinationDisplay>& type) {
    type.Field("stonePage", &ShardCombinationDisplay::stonePage)
        .Field("stoneName", &ShardCombinationDisplay::stoneName)
        .Field("stoneImage", &ShardCombinationDisplay::stoneImage)
        .Field("shardParticles", &ShardCombinationDisplay::shardParticles)
        .Field("combineEffect", &ShardCombinationDisplay::combineEffect)
        .Field("animatable", &ShardCombinationDisplay::animatable);
}

void ShardCombinationDisplay::ShowCombine(StoneShard& shard) {
    const Ball& stone = shard.Stone();
    shardParticles->sprite = shard.icon;
    stoneImage->sprite = stone.icon;
    stoneName->SetText(stone.stoneName);
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), stone.colors, Engine::Include::Inactive);
    GetNode().Find<Tamsel::PopupBook>()->Popup();
    // Holds the clip at its start during the delay, so the pose of an earlier run does not show.
    animatable->SetFirstFrame();

    // The ware is copied into the callback, so nothing in it depends on the shard reference after
    // this method returns.
    RunAfter(kShowDelay, [this, stoneWare = shard.ballWare] {
        const Tamsel::Callback played = animatable->Play();
        played.At(kCombinedEvent).Then(*this, [this] { combineEffect->Show(); });
        played.At(kTurnPageEvent).Then(*this, [this, stoneWare] { ShowStone(stoneWare); });
        played.Then(*this, [this] { GetNode().Find<Tamsel::PopupBook>()->Hide(); });
    });
}

// The preview may still be inactive at this point, so the search includes inactive nodes. It must
// exist below the parent.
void ShardCombinationDisplay::WhenStarted() {
    GetNode()
        .Parent()
        ->FindBelow<StoneShardsInventoryPreviewDisplay>(Engine::Include::Inactive)
        ->AddCombineListener(this);
}

// The selection is set before the page turns, so it is already in place when the stone page opens.
void ShardCombinationDisplay::ShowStone(Engine::Ref<Mercantile::Ware> stoneWare) const {
    stonePage->GetNode().FindBelow<InventoryDisplaySet>(Engine::Include::Inactive)->toSelect = {{.ware = stoneWare}};
    stonePage->GetBook().GoToPage(*stonePage);
}
