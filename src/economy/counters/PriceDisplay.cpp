/*
 * Fills a text with an amount and an image with the icon of its currency.
 */
#include "economy/counters/PriceDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "goods/wallet/Currency.h"

ULVARO_REGISTER(PriceDisplay);

void PriceDisplay::Describe(Engine::TypeBuilder<PriceDisplay>& type) {
    type.Field("priceText", &PriceDisplay::priceText).Field("priceIcon", &PriceDisplay::priceIcon);
}

// The price must carry a currency, and both the text and the icon must be assigned, since none of
// them is checked here.
void PriceDisplay::DisplayPrice(Mercantile::CurrencyAmount price) {
    priceText->SetText(Core::Comma(price.LongValue()));
    priceIcon->sprite = price.currency->GetImageInfo(Mercantile::Currency::kIcon);
}
