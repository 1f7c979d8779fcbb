/*
 * Connects the tabs of a customization screen with the stock on show and the previews of its
 * wares. A tapped tab switches the stock first and then calls ChangeCustomizationTypes, which has
 * the tabs compare themselves with that stock and tells the previews of the change. The selection
 * therefore follows from the StockDisplay, not from which tab was tapped last.
 */
#include "economy/shop/CustomizeDisplay.h"

#include "economy/shop/StockDisplay.h"
#include "economy/shop/WarePreviewDisplay.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(CustomizeDisplay);
ULVARO_REGISTER(CustomizationTypeDisplay);

using Engine::Ref;

void CustomizeDisplay::Describe(Engine::TypeBuilder<CustomizeDisplay>& type) {
    type.Field("stockDisplay", &CustomizeDisplay::stockDisplay);
}

void CustomizeDisplay::WhenCreated() {
    GetStockDisplay();
}

// Looks the display up on first use, so a caller need not wait for WhenCreated. The result is
// dereferenced unchecked: a StockDisplay must be assigned or lie below this node.
StockDisplay& CustomizeDisplay::GetStockDisplay() {
    if (!stockDisplay) {
        stockDisplay = GetNode().FindBelow<StockDisplay>(Engine::Include::Inactive);
    }
    return *stockDisplay;
}

// The first preview that can show the ware wins, hidden ones included. Null means that none can,
// and PreviewWare then does nothing.
Ref<WarePreviewDisplay> CustomizeDisplay::GetWarePreviewDisplayOf(const Mercantile::Ware& ware) const {
    for (const Ref<WarePreviewDisplay>& preview :
         GetNode().FindAllBelow<WarePreviewDisplay>(Engine::Include::Inactive)) {
        if (preview->CanShowWare(ware)) {
            return preview;
        }
    }
    return nullptr;
}

void CustomizeDisplay::PreviewWare(Mercantile::Ware& ware) {
    if (const Ref<WarePreviewDisplay> preview = GetWarePreviewDisplayOf(ware)) {
        preview->ShowWare(ware);
    }
}

void CustomizeDisplay::ChangeCustomizationTypes() {
    // Hidden tabs and previews are updated too, so they are not out of date when they appear.
    for (const Ref<CustomizationTypeDisplay>& tab :
         GetNode().FindAllBelow<CustomizationTypeDisplay>(Engine::Include::Inactive)) {
        tab->UpdateSelection();
    }
    for (const Ref<WarePreviewDisplay>& preview :
         GetNode().FindAllBelow<WarePreviewDisplay>(Engine::Include::Inactive)) {
        preview->ChangeCustomizationType();
    }
}

void CustomizationTypeDisplay::Describe(Engine::TypeBuilder<CustomizationTypeDisplay>& type) {
    type.Field("subCustomizations", &CustomizationTypeDisplay::subCustomizations)
        .Field("stock", &CustomizationTypeDisplay::stock)
        .Field("plate", &CustomizationTypeDisplay::plate)
        .Field("selectedSprite", &CustomizationTypeDisplay::selectedSprite)
        .Field("name", &CustomizationTypeDisplay::name)
        .Field("chosenWidth", &CustomizationTypeDisplay::chosenWidth, Engine::AtLeast{0})
        .Method("OnTapShowCustomizationType", &CustomizationTypeDisplay::OnTapShowCustomizationType);
}

void CustomizationTypeDisplay::WhenCreated() {
    customizeDisplay = GetNode().FindAbove<CustomizeDisplay>(Engine::Include::Inactive);
    // The plain sprite and width are remembered here because UpdateSelection overwrites both and
    // needs them to undo a selection.
    if (plate) {
        unselectedSprite = plate->sprite;
    }
    if (const Ref<Engine::Rect> rect = GetNode().GetRect()) {
        ownWidth = rect->Size().x;
    }
}

void CustomizationTypeDisplay::UpdateSelection() {
    // Without the check on stock, a tab that has none would count as selected whenever the display
    // has none either.
    selected = stock && customizeDisplay && customizeDisplay->GetStockDisplay().Stock() == stock;
    if (plate && selectedSprite) {
        plate->sprite = selected ? selectedSprite : unselectedSprite;
    }
    if (name) {
        name->SetActive(selected);
    }
    // A chosenWidth of 0 leaves the width alone. With 240 and an own width of 160, the tab grows
    // to 240 when selected and returns to 160 afterwards, at an unchanged height.
    if (const Ref<Engine::Rect> rect = GetNode().GetRect(); rect && chosenWidth > 0) {
        rect->SetSize({selected ? chosenWidth : ownWidth, rect->Size().y});
    }
}

void CustomizationTypeDisplay::OnTapShowCustomizationType() {
    // A tab may open a further page, show a stock or do both. One without a stock leaves the
    // current stock, and so the selected tab, as it was.
    if (subCustomizations) {
        subCustomizations->Show();
    }
    if (stock && customizeDisplay) {
        customizeDisplay->GetStockDisplay().ShowStock(stock);
    }
    if (customizeDisplay) {
        // Must come after ShowStock, since the tabs read the stock on show to decide which of them
        // is selected.
        customizeDisplay->ChangeCustomizationTypes();
    }
}
