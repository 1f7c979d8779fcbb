#pragma once

#include "engine/base/Listeners.h"
#include "profile/inventory/InventoryPreviewDisplay.h"
#include "profile/inventory/LiveCopy.h"
#include "ui/widgets/Discoverable.h"

namespace Engine {
class Image;
class RichText;
class Slider;
}  // namespace Engine

class StoneShard;

/// A cell of the list of shard stacks, which shows how full its set is. Its badge means that it can be combined now.
class StoneShardsItemDisplay : public InventoryItemDisplay, public Discoverable::UndiscoveredProvider {
public:
    static void Describe(Engine::TypeBuilder<StoneShardsItemDisplay>& type);

    std::vector<Entry> GetInventoryItems() const override;
    bool HasUndiscovered() const override;

private:
    void OnDisplayInventoryItem() override;

    Engine::Ref<Engine::Image> shardIcon;
    Engine::Ref<Engine::RichText> shardAmounts;
    Engine::Ref<Engine::RichText> shardTotalAmounts;
    Engine::Ref<Engine::Node> shardFillParent;
    Engine::Ref<Engine::Node> fullShards;
    Discoverable discoverable;
};

/// Shows a set of shards beside the stone that it makes, and offers to combine a full one.
class StoneShardsInventoryPreviewDisplay : public InventoryPreviewDisplay {
public:
    struct CombineListener {
        virtual ~CombineListener() = default;
        virtual void OnCombine(StoneShard& stoneShard) = 0;
    };

    static void Describe(Engine::TypeBuilder<StoneShardsInventoryPreviewDisplay>& type);

    void AddCombineListener(Engine::Ref<CombineListener> listener) { combineListeners.Add(listener); }
    void RemoveCombineListener(Engine::Ref<CombineListener> listener) { combineListeners.Remove(listener); }
    void OnTapCombine();

private:
    void OnPreviewInventoryItem() override;

    Engine::Ref<Engine::Node> shardPreview;
    Engine::Ref<Engine::Node> stonePreview;
    Engine::Ref<Engine::RichText> shardName;
    Engine::Ref<Engine::RichText> shardTotalAmount;
    Engine::Ref<Engine::RichText> shardFillTotalAmount;
    Engine::Ref<Engine::RichText> shardsAmount;
    Engine::Ref<Engine::Slider> shardsFill;
    Engine::Ref<Engine::Node> combinePanel;
    Engine::Ref<Engine::Node> combineInsufficientPanel;

    Engine::Listeners<CombineListener> combineListeners;
    LiveCopy shardCopy;
    LiveCopy stoneCopy;
};
