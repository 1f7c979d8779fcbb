#pragma once

#include "profile/inventory/InventoryItemDisplay.h"

/// Shows the selected entry of an `InventoryDisplaySet` at large.
class InventoryPreviewDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<InventoryPreviewDisplay>& type);

    void PreviewInventoryItem(InventoryItemDisplay::Entry entry);
    /// Goes to the page on the preview's node, if it is one.
    void ShowPreview() const;

protected:
    void WhenEnabled() override { PreviewInventoryItem(inventoryItem); }

    /// Only when there is an entry.
    virtual void OnPreviewInventoryItem() = 0;

    InventoryItemDisplay::Entry inventoryItem;

private:
    /// Both or neither.
    Engine::Ref<Engine::Node> emptyPanel;
    Engine::Ref<Engine::Node> nonEmptyPanel;
};
