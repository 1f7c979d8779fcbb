#include "economy/counters/InsufficentFundsPopup.h"

#include <algorithm>

#include "economy/shop/MidgameStorePopupDisplay.h"
#include "economy/wallet/Currency.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "game/engine/modes/GameModeManager.h"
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
        .Field("currencyImages", &InsufficentFundsPopup::currencyImages)
        .Field("storePage", &InsufficentFundsPopup::storePage)
        .Field("showingCurrency", &InsufficentFundsPopup::showingCurrency, Engine::Unsaved{})
        .Method("OnTapClose", &InsufficentFundsPopup::OnTapClose)
        .Method("OnTapGetCurrency", &InsufficentFundsPopup::OnTapGetCurrency);
}

void InsufficentFundsPopup::Show(Mercantile::Currency& currency) {
    showingCurrency = &currency;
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
    // A second refusal while it is up only changes what it says.
    if (!IsDisplayed()) {
        Display();
    }
}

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
