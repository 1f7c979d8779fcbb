/*
 * Keeps a tab's active and inactive panels in line with the page that holds its inventory list. A
 * tap turns the book to that page, and the page's begin and end events switch the panels, so the
 * tab also follows page changes made elsewhere.
 */
#include "profile/inventory/InventoryTabDisplay.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/SceneHelpers.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "ui/framework/Book.h"

ULVARO_REGISTER(InventoryTabDisplay);

void InventoryTabDisplay::Describe(Engine::TypeBuilder<InventoryTabDisplay>& type) {
    type.Field("activePanel", &InventoryTabDisplay::activePanel)
        .Field("inactivePanel", &InventoryTabDisplay::inactivePanel)
        .Field("inventoryDisplaySet", &InventoryTabDisplay::inventoryDisplaySet)
        .Method("OnTapInventoryTab", &InventoryTabDisplay::OnTapInventoryTab);
}

void InventoryTabDisplay::OnTapInventoryTab() {
    if (Tamsel::Book& book = page->GetBook(); !book.InTransition()) {
        book.GoToPage(*page);
        ShowActive(true);
    }
}

void InventoryTabDisplay::WhenCreated() {
    // The page is looked up from the list and not from the tab, which need not lie below it.
    // WhenEnabled and OnTapInventoryTab both rely on this reference.
    page = Core::GetComponentInParents<Tamsel::Page>(*inventoryDisplaySet);
    page->AddPageBeginListener(this);
    page->AddPageEndListener(this);
}

void InventoryTabDisplay::ShowActive(bool active) const {
    activePanel->SetActive(active);
    inactivePanel->SetActive(!active);
}

ULVARO_REGISTER(InventoryDisplayManager);
ULVARO_REGISTER(InventoryPopupDisplay);

void InventoryPopupDisplay::Describe(Engine::TypeBuilder<InventoryPopupDisplay>& type) {
    type.Base<PopupDisplay>();
}
