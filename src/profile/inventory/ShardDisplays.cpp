/*
 * Shows the player's stacks of shards and offers to combine a full set into its stone. The list
 * cell and the preview both compare the amount owned with the shard's totalShards. A tap on
 * combine goes to the inventory manager, and only its success is passed on to the listeners, which
 * receive the shard that was used.
 */
#include "profile/inventory/ShardDisplays.h"

#include "economy/counters/PriceDisplay.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/Numbers.h"
#include "match/board/Ball.h"
#include "profile/inventory/InventoryManager.h"
#include "profile/inventory/StoneShard.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ColorProfileAssign.h"

using Engine::Include;
using Tamsel::ColorProfileAssign;

namespace {

// The casts prevent integer division, which would give 0 for any unfinished set: 15 of 20 is 0.75.
// The result is not limited to 1, as 30 of 20 gives 1.5.
float FillOf(int amount, const StoneShard& shard) {
    return static_cast<float>(amount) / static_cast<float>(shard.totalShards);
}

}  // namespace

ULVARO_REGISTER(StoneShardsItemDisplay);

void StoneShardsItemDisplay::Describe(Engine::TypeBuilder<StoneShardsItemDisplay>& type) {
    type.Base<InventoryItemDisplay>()
        .Field("shardIcon", &StoneShardsItemDisplay::shardIcon)
        .Field("shardAmounts", &StoneShardsItemDisplay::shardAmounts)
        .Field("shardTotalAmounts", &StoneShardsItemDisplay::shardTotalAmounts)
        .Field("shardFillParent", &StoneShardsItemDisplay::shardFillParent)
        .Field("fullShards", &StoneShardsItemDisplay::fullShards)
        .Field("discoverable", &StoneShardsItemDisplay::discoverable);
}

std::vector<InventoryItemDisplay::Entry> StoneShardsItemDisplay::GetInventoryItems() const {
    return EntriesOf(CharacterManager::Player().multiWareInventory.GetMultiWaresWithContent<StoneShard>());
}

// The badge here has nothing to do with newness, unlike that of powerups: it stays for as long as
// the stack can be combined. A cell without an item has none.
bool StoneShardsItemDisplay::HasUndiscovered() const {
    return GetItem() && StoneShard::CanCombine(GetItem()->multiWare);
}

// Needs an item, since the shard and the amount are read from it unchecked.
void StoneShardsItemDisplay::OnDisplayInventoryItem() {
    const StoneShard& shard = *ContentOf<StoneShard>(GetItem());
    const int amount = GetItem()->multiWare.amount;
    shardIcon->sprite = shard.icon;
    for (const auto& image : shardFillParent->FindAllBelow<Engine::Image>(Include::Inactive)) {
        // A player can own more than one set, so the ratio is clamped: 30 of 20 fills the image
        // just to 1.
        image->SetFillAmount(Engine::Clamp01(FillOf(amount, shard)));
    }
    shardAmounts->SetText(std::to_string(amount));
    shardTotalAmounts->SetText(std::to_string(shard.totalShards));
    ColorProfileAssign::AssignAllComponents(GetNode(), shard.Stone().colors, Include::Inactive);
    // Uses the same test as the badge, so the two agree.
    fullShards->SetActive(HasUndiscovered());
    discoverable.UpdateDiscovery(*this);
    // Comes last, because the new texts and the switched node can change the sizes that the layout
    // works with.
    Engine::Layout::Rebuild(GetNode());
}

ULVARO_REGISTER(StoneShardsInventoryPreviewDisplay);

void StoneShardsInventoryPreviewDisplay::Describe(Engine::TypeBuilder<StoneShardsInventoryPreviewDisplay>& type) {
    using Self = StoneShardsInventoryPreviewDisplay;
    type.Base<InventoryPreviewDisplay>()
        .Field("shardPreview", &Self::shardPreview)
        .Field("stonePreview", &Self::stonePreview)
        .Field("shardName", &Self::shardName)
        .Field("shardTotalAmount", &Self::shardTotalAmount)
        .Field("shardFillTotalAmount", &Self::shardFillTotalAmount)
        .Field("shardsAmount", &Self::shardsAmount)
        .Field("shardsFill", &Self::shardsFill)
        .Field("combinePanel", &Self::combinePanel)
        .Field("combineInsufficientPanel", &Self::combineInsufficientPanel)
        .Method("OnTapCombine", &Self::OnTapCombine);
}

// Does nothing without a previewed item, and tells no listener when the manager refuses. The ware
// is held in a local, so the listeners still get the right shard if combining changes
// inventoryItem.
void StoneShardsInventoryPreviewDisplay::OnTapCombine() {
    if (const auto ware = inventoryItem ? inventoryItem->multiWare.ware : nullptr;
        ware && InventoryManager::Instance()->CombineShards(*ware)) {
        combineListeners.Trigger(&CombineListener::OnCombine, *ware->GetContent<StoneShard>());
    }
}

// Draws the shard, its stone and the progress between them. Colours come from the stone, as the
// shard has its own icon and name but is tinted like what it makes.
void StoneShardsInventoryPreviewDisplay::OnPreviewInventoryItem() {
    const StoneShard& shard = *InventoryItemDisplay::ContentOf<StoneShard>(inventoryItem);
    const Ball& stone = shard.Stone();
    const int amount = inventoryItem->multiWare.amount;

    shardName->SetText(shard.shardName);
    shardTotalAmount->SetText("x" + std::to_string(shard.totalShards));
    shardFillTotalAmount->SetText(Core::Comma(shard.totalShards));
    shardsAmount->SetText(Core::Comma(amount));
    shardsFill->SetValue(FillOf(amount, shard));
    ColorProfileAssign::AssignAllComponents(shardsFill->GetNode(), stone.colors, Include::Inactive);

    shardCopy.Show(shard.GetNode(), *shardPreview);
    stoneCopy.Show(stone.GetNode(), *stonePreview);
    ColorProfileAssign::AssignAllComponents(*stonePreview, stone.colors, Include::Inactive);

    // The two tests are opposites, so one panel is active at a time. An exact set counts as full:
    // 20 of 20 offers the combination, 19 of 20 does not.
    combineInsufficientPanel->SetActive(amount < shard.totalShards);
    combinePanel->SetActive(amount >= shard.totalShards);
    // The price is filled in even while the panel is hidden, which is why the search includes
    // inactive nodes.
    combinePanel->FindBelow<PriceDisplay>(Include::Inactive)->DisplayPrice(shard.combinePrice);
    Engine::Layout::Rebuild(GetNode());
}
