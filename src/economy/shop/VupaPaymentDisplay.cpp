/*
 * Runs one payment at a time through the pages of a popup, from confirmation to success or
 * failure. VupaPaymentMethod connects an offer to the popup: it subscribes, calls MakePurchase and
 * unsubscribes when the outcome arrives. The popup pays either from the purse, at once, or through
 * a charge that reports back by callbacks. `purchaseOpen` spans the whole purchase, `isInstalling`
 * the wait for the payment service and `charging` the charge itself, during which closing is
 * refused. Outcomes pass through PurchaseCompleted or PurchaseFailed, which let the first one
 * count and ignore later ones.
 */
#include "economy/shop/VupaPaymentDisplay.h"

#include <exception>

#include "economy/shop/PurchaseOfferDisplay.h"
#include "economy/shop/StoreServices.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Slider.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "ui/framework/DismissLock.h"
#include "ui/framework/Page.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(VupaPaymentDisplay);

namespace {

constexpr float kProgressThreshold = 0.001f;
constexpr float kFinishSpeed = 0.3f;

bool IsReachable() {
    auto* connectivity = Engine::Provided<Connectivity>();
    // Asks quietly rather than through ConfirmConnected, which would raise a popup of its own;
    // this display has a page for being disconnected.
    return connectivity == nullptr || connectivity->IsReachable();
}

}  // namespace

void VupaPaymentDisplay::Describe(Engine::TypeBuilder<VupaPaymentDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("confirmRequest", &VupaPaymentDisplay::confirmRequest, Redadaz::TranslateField{})
        .Field("confirmPurseRequest", &VupaPaymentDisplay::confirmPurseRequest, Redadaz::TranslateField{})
        .Field("progressSpeed", &VupaPaymentDisplay::progressSpeed)
        .Field("speedCap", &VupaPaymentDisplay::speedCap)
        .Field("progressStart", &VupaPaymentDisplay::progressStart)
        .Field("confirm", &VupaPaymentDisplay::confirm)
        .Field("processing", &VupaPaymentDisplay::processing)
        .Field("completed", &VupaPaymentDisplay::completed)
        .Field("failed", &VupaPaymentDisplay::failed)
        .Field("installing", &VupaPaymentDisplay::installing)
        .Field("disconnected", &VupaPaymentDisplay::disconnected)
        .Field("confirmPurse", &VupaPaymentDisplay::confirmPurse)
        .Field("confirmPaymentText", &VupaPaymentDisplay::confirmPaymentText)
        .Field("confirmPursePaymentText", &VupaPaymentDisplay::confirmPursePaymentText)
        .Field("progressBar", &VupaPaymentDisplay::progressBar)
        .Method("MakePurchase", &VupaPaymentDisplay::MakePurchase)
        .Method("OnTapConfirmPayment", &VupaPaymentDisplay::OnTapConfirmPayment)
        .Method("OnTapConfirmPursePayment", &VupaPaymentDisplay::OnTapConfirmPursePayment)
        .Method("OnTapStopInstalling", &VupaPaymentDisplay::OnTapStopInstalling)
        .Method("OnTapClose", &VupaPaymentDisplay::OnTapClose);
}

VupaPaymentDisplay::VupaPaymentDisplay() = default;

VupaPaymentDisplay::~VupaPaymentDisplay() {
    // Covers a popup destroyed in the middle of a charge, when EndCharge has not run and the lock
    // would still be held.
    Tamsel::DismissLock::Release(*this);
}

void VupaPaymentDisplay::AddVupaPurchaseListener(Engine::Ref<VupaPurchaseListener> listener) {
    // A listener added twice could hear one purchase twice, and an offer would then be paid out
    // twice.
    if (!VupaPurchaseListeners.Contains(listener)) {
        VupaPurchaseListeners.Add(listener);
    }
}

void VupaPaymentDisplay::RemoveVupaPurchaseListener(Engine::Ref<VupaPurchaseListener> listener) {
    VupaPurchaseListeners.Remove(listener);
}

float VupaPaymentDisplay::ShownProgress() const {
    return progressBar ? progressBar->GetValue() : 0;
}

std::optional<float> VupaPaymentDisplay::Price() const {
    const auto manager = PurchaseManager::Instance();
    if (!manager || !manager->vupaPaymentPrices) {
        return std::nullopt;
    }
    return manager->vupaPaymentPrices->GetPrice(productId);
}

std::string VupaPaymentDisplay::PriceText() const {
    const auto manager = PurchaseManager::Instance();
    return manager && manager->vupaPaymentPrices ? manager->vupaPaymentPrices->GetPriceString(productId) : "--";
}

// A popup not yet on screen gets its page before Display, so it opens there. One already shown
// moves to the page, with Set first when no animation is wanted. Without a page nothing happens,
// and the popup is not opened either.
void VupaPaymentDisplay::ShowPage(const Engine::Ref<Tamsel::Page>& page, bool animated) {
    if (!page) {
        return;
    }
    if (IsDisplayed() && animated) {
        page->GoTo();
        return;
    }
    page->Set();
    if (!IsDisplayed()) {
        Display();
    } else {
        page->GoTo();
    }
}

void VupaPaymentDisplay::MakePurchase(const std::string& newProductId) {
    productId = newProductId;
    // Set before the price is checked, because PurchaseFailed does nothing unless a purchase is
    // open, and the listener would then wait for an outcome in vain.
    purchaseOpen = true;
    if (!Price()) {
        Engine::Log::Warning(Engine::Format("{} has no local price", productId));
        PurchaseFailed();
        return;
    }
    if (Dough::VupaPaymentServiceCheck::IsServiceInstalled()) {
        ShowConfirmation(false);
    } else {
        StartInstalling();
    }
}

void VupaPaymentDisplay::FillConfirmation() {
    const std::string price = PriceText();
    if (confirmPaymentText) {
        confirmPaymentText->SetText(Redadaz::Combiner::Combine(confirmRequest, price));
    }
    if (confirmPursePaymentText) {
        confirmPursePaymentText->SetText(Redadaz::Combiner::Combine(confirmPurseRequest, price));
    }
}

void VupaPaymentDisplay::ShowConfirmation(bool animated) {
    FillConfirmation();
    const auto price = Price();
    // Instance() is used without a check because Price() gives a value only when the manager
    // exists.
    const bool fromPurse = price && PurchaseManager::Instance()->IsPursePayable(*price);
    ShowPage(fromPurse ? confirmPurse : confirm, animated);
}

void VupaPaymentDisplay::StartInstalling() {
    isInstalling = true;
    ShowPage(installing, false);
    RunAfter(kInstallCheckDelay, [this] {
        // The player may have stopped or closed the popup during the delay, which clears the flag;
        // the service must not be installed then.
        if (!isInstalling) {
            return;
        }
        if (IsReachable()) {
            Dough::VupaPaymentServiceCheck::InstallService(this);
        } else {
            // The purchase itself stays open on the disconnected page and ends when the popup is
            // closed, through OnClose.
            isInstalling = false;
            ShowPage(disconnected);
        }
    });
}

void VupaPaymentDisplay::OnInstall() {
    // Drops an answer that comes after the player stopped the installation or the purchase ended.
    if (!isInstalling || !purchaseOpen) {
        return;
    }
    isInstalling = false;
    FillConfirmation();
    ShowPage(confirm);
}

void VupaPaymentDisplay::OnTapStopInstalling() {
    Dough::VupaPaymentServiceCheck::StopInstalling();
    // Cleared before Close, so that AbandonOpenPurchase does not stop the installation a second
    // time and just ends the purchase.
    isInstalling = false;
    Close();
}

void VupaPaymentDisplay::OnTapConfirmPayment() {
    // A second tap during a charge, or one after the purchase has ended, must not charge again.
    if (charging || !purchaseOpen) {
        return;
    }
    const auto price = Price();
    if (!price) {
        PurchaseFailed();
        return;
    }
    progressApproacher = std::make_unique<Core::SmoothApproacher>();
    progressApproacher->threshold = kProgressThreshold;
    progressApproacher->approachSpeed = progressSpeed;
    progressApproacher->speedCap = speedCap;
    progressApproacher->AddFloatApproachListener(this);
    // Moves the bar to a head start before the charge has reported anything. The listener is added
    // first so that OnValueChange hears of the movement.
    progressApproacher->Approach(progressStart);
    if (progressBar) {
        progressBar->SetValue(0);
    }
    // Set before Charge, which may call back before it returns. A failure in there clears the flag
    // through EndCharge; setting it afterwards would mark a finished purchase as running and block
    // the popup.
    charging = true;
    Tamsel::DismissLock::Hold(*this);
    try {
        Dough::VupaCharger::Charge(*price, this);
    } catch (const std::exception& failure) {
        Engine::Log::Error(failure.what());
        // An exception counts as a failed charge, which also releases the lock taken above.
        PurchaseFailed();
    }
    // A charge that the codes cannot pay has failed already.
    if (charging) {
        ShowPage(processing);
    }
}

void VupaPaymentDisplay::OnTapConfirmPursePayment() {
    if (charging || !purchaseOpen) {
        return;
    }
    const auto price = Price();
    // The purse answers at once, so neither the `charging` flag nor the dismiss lock is needed. A
    // missing price ends as a failure.
    if (price && PurchaseManager::Instance()->MakePursePayment(*price)) {
        PurchaseCompleted();
    } else {
        PurchaseFailed();
    }
}

// Ends a purchase whose charge has not begun and leaves a running charge alone. Listeners are told
// of the failure so that they unsubscribe, but no failed page appears, since the popup is closing
// or about to serve another purchase.
void VupaPaymentDisplay::AbandonOpenPurchase() {
    if (isInstalling) {
        Dough::VupaPaymentServiceCheck::StopInstalling();
        isInstalling = false;
    }
    if (purchaseOpen && !charging) {
        PurchaseFailed(false);
    }
}

void VupaPaymentDisplay::OnTapClose() {
    if (!charging) {
        Close();
    }
}

void VupaPaymentDisplay::OnQuitGame() {
    OnTapClose();
}

void VupaPaymentDisplay::OnClose() {
    // Before its charge, a purchase that is put away ends there; a charge once begun ends by itself.
    AbandonOpenPurchase();
}

void VupaPaymentDisplay::OnChargeProgressUpdated(float progress) {
    if (charging && progressApproacher) {
        // Fits the reported progress in behind the head start: with progressStart 0.25, a progress
        // of 0.5 gives 0.75 / 1.25 = 0.6, and a progress of 1 gives 1 for whatever start.
        progressApproacher->Approach((progressStart + progress) / (progressStart + 1));
    }
}

void VupaPaymentDisplay::OnChargeSuccessful() {
    if (progressApproacher) {
        progressApproacher->approachSpeed = kFinishSpeed;
        progressApproacher->speedCap = 0;
        progressApproacher->Approach(1);
    }
    // The delay gives the bar time to run towards its end. `charging` stays true until then, so
    // the popup cannot be closed by a tap and OnBuy refuses another purchase.
    RunAfter(kCompletedDelay, [this] { PaymentCompleted(); });
}

void VupaPaymentDisplay::PaymentCompleted() {
    PurchaseCompleted();
}

void VupaPaymentDisplay::OnChargeFailed() {
    PurchaseFailed();
}

// The pack is not delivered, but what was taken goes to the purse, from which a later purchase may
// be paid. An amount of 0 leaves the purse alone.
void VupaPaymentDisplay::OnChargeReimbursed(float amount) {
    PurchaseFailed();
    if (amount > 0) {
        PurchaseManager::Instance()->ReimbursePurse(amount);
    }
}

void VupaPaymentDisplay::OnValueChange() {
    if (progressBar && progressApproacher) {
        progressBar->SetValue(progressApproacher->displayValue);
    }
}

void VupaPaymentDisplay::EachFrame() {
    if (progressApproacher) {
        // Drives the bar: the approacher moves its value here and reports to OnValueChange, which
        // copies it to the slider.
        progressApproacher->Update();
    }
}

// Runs before the listeners are told, so an outcome that arrives again from inside a listener
// finds the purchase closed and is ignored. It also serves purchases that never reached a charge.
void VupaPaymentDisplay::EndCharge() {
    purchaseOpen = false;
    charging = false;
    Tamsel::DismissLock::Release(*this);
}

void VupaPaymentDisplay::PurchaseCompleted() {
    if (!purchaseOpen) {
        return;
    }
    EndCharge();
    VupaPurchaseListeners.Trigger(&VupaPurchaseListener::OnVupaPurchase);
    ShowPage(completed);
}

void VupaPaymentDisplay::PurchaseFailed(bool showPage) {
    if (!purchaseOpen) {
        return;
    }
    EndCharge();
    VupaPurchaseListeners.Trigger(&VupaPurchaseListener::OnVupaPurchaseFailed);
    if (showPage) {
        ShowPage(failed);
    }
}

void VupaPaymentMethod::OnInitialize() {
    if (const auto ui = UIManager::Instance()) {
        // Can stay null, in which case OnBuy reports that something went wrong.
        vupaPaymentDisplay = ui->FindPopup<VupaPaymentDisplay>();
    }
    iAPButton = purchaseOfferDisplay->GetNode().FindBelow<StoreButton>(Engine::Include::Inactive);
    productId = iAPButton ? iAPButton->ProductId() : std::string();
}

std::string VupaPaymentMethod::GetPriceString() const {
    const auto manager = PurchaseManager::Instance();
    return manager && manager->vupaPaymentPrices ? manager->vupaPaymentPrices->GetPriceString(productId) : "--";
}

void VupaPaymentMethod::OnBuy() {
    if (!vupaPaymentDisplay) {
        SomethingWrong();
        return;
    }
    if (vupaPaymentDisplay->IsCharging()) {
        Engine::Log::Warning("A purchase by text message waits for the one under way");
        return;
    }
    // Two packs tapped in quick succession: only the later is bought.
    vupaPaymentDisplay->AbandonOpenPurchase();
    // Subscribes after the abandoning. Done earlier, this listener would receive the failure of
    // the previous purchase, unsubscribe itself and miss the outcome of its own.
    vupaPaymentDisplay->AddVupaPurchaseListener(this);
    vupaPaymentDisplay->MakePurchase(productId);
}

void VupaPaymentMethod::OnVupaPurchase() {
    PaymentMade();
    // The popup is shared by the offers, so a listener stays for a single purchase. If it
    // remained, the next pack bought would also pay out this one.
    vupaPaymentDisplay->RemoveVupaPurchaseListener(this);
}

void VupaPaymentMethod::OnVupaPurchaseFailed() {
    vupaPaymentDisplay->RemoveVupaPurchaseListener(this);
}
