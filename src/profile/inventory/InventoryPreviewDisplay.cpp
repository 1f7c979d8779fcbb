/*
 * Stores the entry to preview, switches between the two panels and leaves the drawing to the
 * subclass. The stored entry is shown again on each enable.
 */
#include "profile/inventory/InventoryPreviewDisplay.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Book.h"

void InventoryPreviewDisplay::Describe(Engine::TypeBuilder<InventoryPreviewDisplay>& type) {
    type.Field("emptyPanel", &InventoryPreviewDisplay::emptyPanel)
        .Field("nonEmptyPanel", &InventoryPreviewDisplay::nonEmptyPanel);
}

void InventoryPreviewDisplay::PreviewInventoryItem(InventoryItemDisplay::Entry entry) {
    inventoryItem = std::move(entry);
    // One check covers both panels, because they are set together or not at all.
    if (emptyPanel) {
        emptyPanel->SetActive(!inventoryItem);
        nonEmptyPanel->SetActive(inventoryItem.has_value());
    }
    if (inventoryItem) {
        OnPreviewInventoryItem();
    }
}

void InventoryPreviewDisplay::ShowPreview() const {
    if (const auto page = GetNode().Find<Tamsel::Page>()) {
        page->GetBook().GoToPage(*page);
    }
}
