#pragma once

#include <memory>
#include <optional>
#include <string>

#include "economy/shop/PurchaseManager.h"
#include "economy/shop/SmsCharging.h"
#include "foundation/core/Approacher.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class RichText;
class Slider;
}  // namespace Engine

namespace Tamsel {
class Page;
}

/// The popup that runs a purchase by text message: it installs the payment service's app where it is missing, asks to
/// confirm the local price, or to pay it from the purse where the purse holds enough, charges with a progress bar, and
/// puts the paid part of a failed charge into the purse.
///
/// Closed before its charge begins, a purchase fails without a word. Once the charge begins the popup cannot be put
/// away until the charge ends, and no other purchase can begin.
class VupaPaymentDisplay : public PopupDisplay,
                           public Dough::VupaCharger::ChargeListener,
                           public Dough::VupaPaymentServiceCheck::InstallListener,
                           public Core::Approacher::ApproachListener {
public:
    class VupaPurchaseListener {
    public:
        virtual ~VupaPurchaseListener() = default;
        virtual void OnVupaPurchase() = 0;
        virtual void OnVupaPurchaseFailed() = 0;
    };

    static constexpr float kInstallCheckDelay = 0.5f;
    static constexpr float kCompletedDelay = 0.5f;

    static void Describe(Engine::TypeBuilder<VupaPaymentDisplay>& type);

    VupaPaymentDisplay();
    ~VupaPaymentDisplay() override;

    void MakePurchase(const std::string& productId);
    void OnTapConfirmPayment();
    void OnTapConfirmPursePayment();
    void OnTapStopInstalling();
    void OnTapClose();

    void AddVupaPurchaseListener(Engine::Ref<VupaPurchaseListener> listener);
    void RemoveVupaPurchaseListener(Engine::Ref<VupaPurchaseListener> listener);

    /// From the confirmation of a charge until its purchase ends.
    bool IsCharging() const { return charging; }
    /// Ends a purchase that has not been charged yet without a word, so that another can begin.
    void AbandonOpenPurchase();
    float ShownProgress() const;

    void OnChargeProgressUpdated(float progress) override;
    void OnChargeSuccessful() override;
    void OnChargeFailed() override;
    void OnChargeReimbursed(float amount) override;
    void OnInstall() override;
    void OnStartApproach() override {}
    void OnValueChange() override;
    void OnFinishApproach() override {}
    void OnQuitGame() override;

private:
    void EachFrame() override;
    void OnClose() override;

    std::optional<float> Price() const;
    std::string PriceText() const;
    void FillConfirmation();
    void ShowPage(const Engine::Ref<Tamsel::Page>& page, bool animated = true);
    void ShowConfirmation(bool animated);
    void StartInstalling();
    void PaymentCompleted();
    void PurchaseCompleted();
    void PurchaseFailed(bool showPage = true);
    void EndCharge();

    Engine::Listeners<VupaPurchaseListener> VupaPurchaseListeners;
    std::string confirmRequest;
    std::string confirmPurseRequest;
    float progressSpeed = 0.1f;
    float speedCap = 0.03f;
    float progressStart = 0.3f;
    Engine::Ref<Tamsel::Page> confirm;
    Engine::Ref<Tamsel::Page> processing;
    Engine::Ref<Tamsel::Page> completed;
    Engine::Ref<Tamsel::Page> failed;
    Engine::Ref<Tamsel::Page> installing;
    Engine::Ref<Tamsel::Page> disconnected;
    Engine::Ref<Tamsel::Page> confirmPurse;
    Engine::Ref<Engine::RichText> confirmPaymentText;
    Engine::Ref<Engine::RichText> confirmPursePaymentText;
    Engine::Ref<Engine::Slider> progressBar;
    std::unique_ptr<Core::SmoothApproacher> progressApproacher;
    std::string productId;

    /// From `MakePurchase` until the purchase completes or fails.
    bool purchaseOpen = false;
    bool charging = false;
    bool isInstalling = false;
};

/// Pays an offer by text message, through the store's popup for it. Only development runs that ask for it pay so.
class VupaPaymentMethod : public PaymentMethod, public VupaPaymentDisplay::VupaPurchaseListener {
public:
    std::string GetPriceString() const override;
    void OnVupaPurchase() override;
    void OnVupaPurchaseFailed() override;

private:
    void OnInitialize() override;
    void OnBuy() override;

    Engine::Ref<StoreButton> iAPButton;
    Engine::Ref<VupaPaymentDisplay> vupaPaymentDisplay;
    std::string productId;
};
