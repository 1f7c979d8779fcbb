/*
 * Answers a refused payment by naming the short currency and offering ways to get more of it. Show
 * remembers the currency in showingCurrency, which the later taps read, and fills the texts, icons
 * and ad offer from it. An ad request copies that currency into requestedFor and registers the
 * popup as an ad listener. Completion pays the reward and starts the cool-down, while a skipped,
 * failed or refused ad ends in Forget. The two references are separate because Show can name
 * another currency while an ad is still outstanding.
 */
#include "economy/counters/InsufficentFundsPopup.h"

#include <algorithm>

#include "economy/counters/PriceDisplay.h"
#include "economy/shop/MidgameStorePopupDisplay.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameModeManager.h"
#include "ui/framework/Page.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(InsufficentFundsPopup);

void InsufficentFundsPopup::Wording::Describe(Engine::TypeBuilder<Wording>& type) {
    type.Field("currency", &Wording::currency)
        .Field("notEnough", &Wording::notEnough, Redadaz::TranslateField{})
        .Field("getMore", &Wording::getMore, Redadaz::TranslateField{});
}

void InsufficentFundsPopup::Describe(Engine::TypeBuilder<InsufficentFundsPopup>& type) {
    type.Base<PopupDisplay>()
        .Field("notEnoughPrefix", &InsufficentFundsPopup::notEnoughPrefix, Redadaz::TranslateField{})
        .Field("getCurrency", &InsufficentFundsPopup::getCurrency, Redadaz::TranslateField{})
        .Field("wordings", &InsufficentFundsPopup::wordings)
        .Field("notEnoughText", &InsufficentFundsPopup::notEnoughText)
        .Field("getCurrencyText", &InsufficentFundsPopup::getCurrencyText)
        .Field("adCurrencyReloadTime", &InsufficentFundsPopup::adCurrencyReloadTime, Engine::AtLeast{0})
        .Field("adCurrencyRewards", &InsufficentFundsPopup::adCurrencyRewards)
        .Field("adOffer", &InsufficentFundsPopup::adOffer)
        .Field("currencyImages", &InsufficentFundsPopup::currencyImages)
        .Field("storePage", &InsufficentFundsPopup::storePage)
        .Field("showingCurrency", &InsufficentFundsPopup::showingCurrency, Engine::Unsaved{})
        .Method("OnTapClose", &InsufficentFundsPopup::OnTapClose)
        .Method("OnTapGetCurrency", &InsufficentFundsPopup::OnTapGetCurrency)
        .Method("OnTapGetCurrencyFromAd", &InsufficentFundsPopup::OnTapGetCurrencyFromAd);
}

void InsufficentFundsPopup::Show(Mercantile::Currency& currency) {
    showingCurrency = &currency;
    // Matched by identity, not by name. A currency with its own wording gets both lines from
    // there, and any other falls back to the general lines with its plural name put in.
    const auto wording =
        std::ranges::find(wordings, &currency, [](const Wording& each) { return each.currency.Get(); });
    if (wording != wordings.end()) {
        notEnoughText->SetText(wording->notEnough);
        getCurrencyText->SetText(wording->getMore);
    } else {
        notEnoughText->SetText(Redadaz::Combiner::Combine(notEnoughPrefix, currency.pluralDescriptor));
        getCurrencyText->SetText(Redadaz::Combiner::Combine(getCurrency, currency.pluralDescriptor));
    }
    for (const auto& image : currencyImages) {
        image->sprite = currency.GetImageInfo(Mercantile::Currency::kIcon);
    }
    // The reward's price is filled only where the currency has one: the ad offer shows nothing else.
    const Mercantile::CurrencyAmount* reward = RewardFor(currency);
    // The offer needs a reward entry, an ad manager with an ad ready, and a finished cool-down.
    // The reward is tested first, so no counter is asked for when the currency has none.
    const auto ads = AdManager::Instance();
    const bool offered = reward != nullptr && ads && ads->IsAdAvailable() && GetCounter(currency).IsCompleted();
    if (adOffer) {
        adOffer->SetActive(offered);
        if (reward != nullptr) {
            if (const auto price = adOffer->FindBelow<PriceDisplay>(Engine::Include::Inactive)) {
                price->DisplayPrice(*reward);
            }
        }
    }
    // A second refusal while it is up only changes what it says.
    if (!IsDisplayed()) {
        Display();
    }
}

// Between games the store page opens, if one is assigned. During a game the midgame store popup
// opens for the currency last shown, and nothing follows the closing if that popup isn't found.
void InsufficentFundsPopup::OnTapGetCurrency() {
    Close();
    if (!GameModeManager::Instance()->IsInGame()) {
        if (storePage) {
            storePage->Show();
        }
    } else if (const auto store = UIManager::Instance()->FindPopup<MidgameStorePopupDisplay>();
               store && showingCurrency) {
        store->Display(*showingCurrency);
    }
}

// Each currency has a counter of its own, keyed by its name and the suffix: one named "Gem" uses
// "GemAdOffer". Changing either part leads to a different counter, so a cool-down under the old
// key no longer counts.
TimeManager::Counter& InsufficentFundsPopup::GetCounter(const Mercantile::Currency& currency) {
    return TimeManager::Instance()->GetCounter(currency.Name() + std::string(CounterName));
}

// Null means that the currency has no ad reward. Otherwise the pointer leads into
// adCurrencyRewards itself, so it must not be kept across a change to that list. Of two entries
// for one currency, the first counts.
const Mercantile::CurrencyAmount* InsufficentFundsPopup::RewardFor(const Mercantile::Currency& currency) const {
    const auto entry = std::ranges::find_if(
        adCurrencyRewards, [&](const Mercantile::CurrencyAmount& each) { return each.currency.Get() == &currency; });
    return entry != adCurrencyRewards.end() ? &*entry : nullptr;
}

void InsufficentFundsPopup::OnTapGetCurrencyFromAd() {
    const auto ads = AdManager::Instance();
    // A request that is still open blocks another, so repeated taps ask for one ad.
    if (requestedFor || !showingCurrency || !ads) {
        return;
    }
    // Set before the listener is added and the ad is started, so that a callback arriving from
    // within ShowAd already finds the currency to pay.
    requestedFor = showingCurrency;
    ads->AddAdListener(this);
    // An ad that did not start is undone at once. Otherwise requestedFor would stay set and block
    // later taps.
    if (!ads->ShowAd(std::string(kAdSource))) {
        Forget();
    }
}

// Drops the request without paying, which makes the offer available for another try. The button is
// then worked out again for the currency on display, which may differ from the one the ad was for,
// and is left alone if the popup is down.
void InsufficentFundsPopup::Forget() {
    requestedFor = nullptr;
    if (const auto ads = AdManager::Instance()) {
        ads->RemoveAdListener(this);
    }
    if (adOffer && IsDisplayed() && showingCurrency) {
        const auto ads = AdManager::Instance();
        adOffer->SetActive(RewardFor(*showingCurrency) != nullptr && ads && ads->IsAdAvailable() &&
                           GetCounter(*showingCurrency).IsCompleted());
    }
}

void InsufficentFundsPopup::OnAdCompleted() {
    // The reward is the one of the currency that the ad was asked for, even if the popup has named another since.
    const Engine::Ref<Mercantile::Currency> currency = std::exchange(requestedFor, nullptr);
    AdManager::Instance()->RemoveAdListener(this);
    // The exchange has already emptied requestedFor, so a second completion for the same request
    // stops here and pays nothing.
    if (!currency) {
        return;
    }
    if (const Mercantile::CurrencyAmount* reward = RewardFor(*currency)) {
        Engine::Log::Info("[Ads] The funds popup pays " + std::to_string(reward->IntValue()) + " " + currency->Name());
        EconomicManager::GameWallet().AddCurrency(*reward);
    }
    // Only a completed ad starts the cool-down; after a skipped or failed one, the offer can come
    // back straight away.
    GetCounter(*currency).StartCounter(adCurrencyReloadTime);
    Close();
}
