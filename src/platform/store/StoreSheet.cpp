/*
 * Shows one purchase at a time and passes the player's choice to TestStore. Ask fills in the sheet
 * and claims the back key, and the taps and that key all end in Answer, which lets one answer
 * through. EachFrame slides the sheet by moving shown between 0 and 1, and asking sets the
 * direction. The sheet therefore stays active for a while after the answer has gone out.
 */
#include "platform/store/StoreSheet.h"

#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Input.h"
#include "platform/store/TestStore.h"

namespace Platform {

ULVARO_REGISTER(StoreSheet);

void StoreSheet::Describe(Engine::TypeBuilder<StoreSheet>& type) {
    type.Field("backdrop", &StoreSheet::backdrop)
        .Field("sheet", &StoreSheet::sheet)
        .Field("productTitle", &StoreSheet::productTitle)
        .Field("productPrice", &StoreSheet::productPrice)
        .Field("testCardMark", &StoreSheet::testCardMark)
        .Field("decliningCardMark", &StoreSheet::decliningCardMark)
        .Method("OnTapBuy", &StoreSheet::OnTapBuy)
        .Method("OnTapCancel", &StoreSheet::OnTapCancel)
        .Method("OnTapTestCard", &StoreSheet::OnTapTestCard)
        .Method("OnTapDecliningCard", &StoreSheet::OnTapDecliningCard);
}

void StoreSheet::WhenCreated() {
    // Read before EachFrame first moves the sheet, since every later position is measured from it.
    restingY = sheet->GetRect()->AnchoredPosition().y;
    backdrop->SetActive(false);
    sheet->SetActive(false);
    if (auto* store = dynamic_cast<TestStore*>(Engine::Provided<Engine::BillingService>())) {
        store->AttachSheet(*this);
    }
}

void StoreSheet::Ask(const Engine::StoreProduct& product) {
    productTitle->SetText(product.localizedTitle);
    productPrice->SetText(product.localizedPriceText);
    // Each purchase begins with the card that pays, whatever was picked for the last one.
    SelectCard(false);
    asking = true;
    shown = 0;
    backdrop->SetActive(true);
    sheet->SetActive(true);
    // Places the sheet at once; otherwise it could be drawn where the last slide left it.
    EachFrame();
    Engine::Input::Main().ClaimBackKey(&GetNode(), [this] { OnTapCancel(); });
}

void StoreSheet::SelectCard(bool decliningCard) {
    declining = decliningCard;
    testCardMark->SetActive(!declining);
    decliningCardMark->SetActive(declining);
}

void StoreSheet::OnTapBuy() {
    // An empty optional means that the payment went through.
    Answer(declining ? std::optional(Engine::PurchaseFailureReason::PaymentDeclined) : std::nullopt);
}

void StoreSheet::OnTapCancel() {
    Answer(Engine::PurchaseFailureReason::UserCancelled);
}

void StoreSheet::Answer(std::optional<Engine::PurchaseFailureReason> failure) {
    // The buttons can still be tapped while the sheet slides away; those taps end here.
    if (!asking) {
        return;
    }
    asking = false;
    Engine::Input::Main().ReleaseBackKey(GetNode());
    // The shade goes at once, while the sheet is left for EachFrame to hide at the end of its
    // slide.
    backdrop->SetActive(false);
    if (auto* store = dynamic_cast<TestStore*>(Engine::Provided<Engine::BillingService>())) {
        store->Answer(failure);
    }
}

void StoreSheet::EachFrame() {
    if (!sheet->IsActive()) {
        return;
    }
    // It runs on the wall's time, as the store's own window would while the game waits behind it.
    const float step = Engine::Time::UnscaledDelta() / kSlideSeconds;
    shown = std::clamp(asking ? shown + step : shown - step, 0.0f, 1.0f);
    if (!asking && shown == 0) {
        sheet->SetActive(false);
    }
    // Fast at first and slow at the end: at shown 0.5 eased is 0.875, so a sheet 600 high is 0.125
    // * 640 = 80 short of its resting place. At 0 it is its whole height and 40 more away.
    const float eased = 1 - (1 - shown) * (1 - shown) * (1 - shown);
    Engine::Rect& rect = *sheet->GetRect();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, restingY - (1 - eased) * (rect.Size().y + 40)});
}

}  // namespace Platform
