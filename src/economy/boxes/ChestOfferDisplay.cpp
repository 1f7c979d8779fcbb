/*
 * Shows a box with its price and sells it on a tap. The game wallet pays first, then GachaManager
 * opens the box with this offer as the opener, and a report receives the payment if one is
 * provided. Meanwhile the offer's own picture vanishes for a moment, as if restocked.
 */
#include "economy/boxes/ChestOfferDisplay.h"

#include "economy/EconomicManager.h"
#include "economy/boxes/BoxReport.h"
#include "economy/boxes/GachaManager.h"
#include "economy/counters/PriceDisplay.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"

namespace {

/// How long the place of a box that was sold stays empty, in seconds.
constexpr float kRestockTime = 2;

}  // namespace

ULVARO_REGISTER(ChestOfferDisplay);

void ChestOfferDisplay::Describe(Engine::TypeBuilder<ChestOfferDisplay>& type) {
    type.Field("gachaBox", &ChestOfferDisplay::gachaBox)
        .Field("boxIcon", &ChestOfferDisplay::boxIcon)
        .Field("displayBoxSource", &ChestOfferDisplay::displayBoxSource)
        .Method("OnTapBuyChest", &ChestOfferDisplay::OnTapBuyChest);
}

void ChestOfferDisplay::UpdateDisplay() const {
    boxIcon->sprite = gachaBox->art.closedBox;
    boxIcon->SetEnabled(true);
    // A PriceDisplay has to exist below this node, though it may be inactive.
    GetNode().FindBelow<PriceDisplay>(Engine::Include::Inactive)->DisplayPrice(gachaBox->price);
}

void ChestOfferDisplay::OnTapBuyChest() {
    const auto payment = EconomicManager::GameWallet().SpendCurrency(gachaBox->price);
    // A failed payment ends here, before anything is opened, hidden or reported.
    if (!payment.successful) {
        return;
    }
    GachaManager::Instance()->OpenBox(*gachaBox, this);
    boxIcon->SetEnabled(false);
    // Enabling the offer anew also brings the picture back, through UpdateDisplay.
    RunAfter(kRestockTime, [this] { boxIcon->SetEnabled(true); });
    if (auto* report = Engine::Provided<BoxReport>()) {
        report->RegisterBoxPurchase(*gachaBox, payment);
    }
}
