#pragma once

#include <string>
#include <vector>

#include "economy/EconomicManager.h"
#include "economy/ads/AdManager.h"
#include "goods/wallet/CurrencyAmount.h"
#include "profile/time/TimeManager.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Tamsel {
class Page;
}

/// Tells the player that a payment was refused, naming the currency that is short and how more of it comes. The
/// economic manager brings it up for every refusal, whichever screen asked to pay. "Get more" leads to the store: its
/// page between games, its popup during one. Where the currency has an ad reward that has come round again, it also
/// offers that reward for watching an ad.
class InsufficentFundsPopup : public PopupDisplay,
                              public EconomicManager::InsufficientFundsNotice,
                              public AdManager::AdListener {
public:
    /// Both lines written out for one currency, so that each language gives the name its own case and number.
    struct Wording {
        static void Describe(Engine::TypeBuilder<Wording>& type);

        Engine::Ref<Mercantile::Currency> currency;
        std::string notEnough;
        std::string getMore;
    };

    static constexpr std::string_view CounterName = "AdOffer";
    static constexpr std::string_view kAdSource = "Insufficient Funds";

    static void Describe(Engine::TypeBuilder<InsufficentFundsPopup>& type);
    /// The cool-down of the currency's ad reward.
    static TimeManager::Counter& GetCounter(const Mercantile::Currency& currency);

    /// Fills the texts and pictures for the currency, and displays the popup.
    void Show(Mercantile::Currency& currency) override;
    void OnTapClose() { Close(); }
    void OnTapGetCurrency();
    void OnTapGetCurrencyFromAd();

    void OnAdCompleted() override;
    void OnAdAvailable() override {}
    void OnAdSkipped() override { Forget(); }
    void OnAdFailed() override { Forget(); }

private:
    /// Each takes the currency's plural name at its "_{@}_", for a currency without its own wording.
    std::string notEnoughPrefix;
    std::string getCurrency;
    std::vector<Wording> wordings;
    Engine::Ref<Engine::Label> notEnoughText;
    Engine::Ref<Engine::Label> getCurrencyText;
    int adCurrencyReloadTime = 0;
    std::vector<Mercantile::CurrencyAmount> adCurrencyRewards;
    Engine::Ref<Engine::Node> adOffer;
    std::vector<Engine::Ref<Engine::Image>> currencyImages;
    Engine::Ref<Tamsel::Page> storePage;
    Engine::Ref<Mercantile::Currency> showingCurrency;

    const Mercantile::CurrencyAmount* RewardFor(const Mercantile::Currency& currency) const;
    void Forget();

    /// The currency whose reward the ad that the popup asked for pays; empty when it asked for none.
    Engine::Ref<Mercantile::Currency> requestedFor;
};
