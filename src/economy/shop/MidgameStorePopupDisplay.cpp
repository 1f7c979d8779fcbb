/*
 * Opens the store as a popup and scrolls it to the offers that concern one currency. Display shows
 * the popup first, then picks a layout by its first child and hands it to a routine that waits
 * until the layout is active in the scene before scrolling. From its start the popup also listens
 * to the wallet, so a refused payment closes it if it is up.
 */
#include "economy/shop/MidgameStorePopupDisplay.h"

#include "economy/EconomicManager.h"
#include "economy/shop/OfferDisplay.h"
#include "economy/shop/PurchaseOfferDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "ui/lists/Scroller.h"

ULVARO_REGISTER(MidgameStorePopupDisplay);

void MidgameStorePopupDisplay::Describe(Engine::TypeBuilder<MidgameStorePopupDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("offerLayouts", &MidgameStorePopupDisplay::offerLayouts)
        .Method("OnTapClose", &MidgameStorePopupDisplay::OnTapClose);
}

void MidgameStorePopupDisplay::WhenStarted() {
    EconomicManager::GameWallet().AddInsufficientFundsListener(this);
}

Engine::Ref<Engine::Rect> MidgameStorePopupDisplay::GetOfferLayoutFor(const Mercantile::Currency& currency) const {
    for (const auto& layout : offerLayouts) {
        if (!layout || layout->GetNode().ChildCount() == 0) {
            continue;
        }
        // The first child alone stands for its layout: it must hold an offer whose amount gained,
        // not its price, is in this very currency object. Inactive children count, since the popup
        // may still be hidden when this is asked.
        const Engine::Node& first = layout->GetNode().Child(0);
        if (const auto purchase = first.FindBelow<PurchaseOfferDisplay>(Engine::Include::Inactive);
            purchase && purchase->Amount().currency.Get() == &currency) {
            return layout;
        }
        if (const auto exchange = first.FindBelow<ExchangeDisplay>(Engine::Include::Inactive);
            exchange && exchange->Value().currency.Get() == &currency) {
            return layout;
        }
    }
    return {};
}

void MidgameStorePopupDisplay::Display(Mercantile::Currency& currency) {
    PopupDisplay::Display();
    if (const auto layout = GetOfferLayoutFor(currency)) {
        StartRoutine(ScrollWhenShown(layout));
    }
}

Engine::Routine MidgameStorePopupDisplay::ScrollWhenShown(Engine::Ref<Engine::Rect> target) {
    // The popup's page comes up a frame or two after it is displayed.
    while (target && !target->GetNode().IsActiveInScene()) {
        co_await Engine::NextFrame();
    }
    // The wait also ends when the target is gone, so it is tested again before its first child is
    // read.
    if (!target || target->GetNode().ChildCount() == 0) {
        co_return;
    }
    if (const auto scroller = GetNode().FindBelow<Tamsel::Scroller>()) {
        if (const auto first = target->GetNode().Child(0).GetRect()) {
            scroller->ScrollTo(*first);
        }
    }
}

void MidgameStorePopupDisplay::OnInsufficientFunds(Mercantile::Currency& /*currency*/) {
    if (IsDisplayed()) {
        Close();
    }
}
