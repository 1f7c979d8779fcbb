/*
 * Draws a currency prize by switching on the one node that belongs to its currency and writing the
 * amount into that node's label. `JustDisplay` does the whole set-up, and the animated entrance
 * builds on it with a clip and a routine that counts up to the amount.
 */
#include "economy/prizes/CurrencyPrizeDisplay.h"

#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "goods/wallet/Currency.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(CurrencyPrizeDisplay);

void CurrencyPrizeDisplay::CurrencySet::Describe(Engine::TypeBuilder<CurrencySet>& type) {
    type.Field("currency", &CurrencySet::currency).Field("set", &CurrencySet::set);
}

void CurrencyPrizeDisplay::Describe(Engine::TypeBuilder<CurrencyPrizeDisplay>& type) {
    type.Base<PrizeDisplay>()
        .Field("countTime", &CurrencyPrizeDisplay::countTime)
        .Field("showAnimation", &CurrencyPrizeDisplay::showAnimation)
        .Field("currencySets", &CurrencyPrizeDisplay::currencySets)
        .Field("claimed", &CurrencyPrizeDisplay::claimed)
        .Field("sign", &CurrencyPrizeDisplay::sign);
}

// The count and the clip run side by side, so the longer decides: 0.5 s of counting under a 0.8 s
// clip takes 0.8 s.
float CurrencyPrizeDisplay::GetAnimatedTime() const {
    return std::max(countTime, showAnimation->Length());
}

void CurrencyPrizeDisplay::WhenEnabled() {
    // The component can be enabled before `Display` has given it a prize.
    if (prize) {
        JustDisplay();
    }
}

void CurrencyPrizeDisplay::JustDisplay() {
    for (const auto& [currency, set] : currencySets) {
        set->SetActive(currency == prize->currency.currency);
        if (set->IsActive()) {
            currencyDisplaySet = set;
        }
    }
    amount = currencyDisplaySet->FindBelow<Engine::Label>(Engine::Include::Inactive);
    ShowAmount(prize->currency.value);
    claimed->SetActive(prize->IsUniqueAndClaimed());
}

void CurrencyPrizeDisplay::DisplayAnimated() {
    // This must come first, as it finds the node and label that the clip and the count use.
    JustDisplay();
    currencyDisplaySet->FindBelow<Tamsel::Animatable>()->Play(showAnimation);
    StartRoutine(CountUp());
}

Engine::Routine CurrencyPrizeDisplay::CountUp() {
    for (float elapsed = 0; elapsed < countTime; elapsed += Engine::Time::Delta()) {
        // Shows whole numbers on the way: for 7 coins over 0.5 s, 0.25 s in gives 3.5, shown as 3.
        ShowAmount(std::trunc(prize->currency.value * elapsed / countTime));
        co_await Engine::NextFrame();
    }
    // The loop stops short of the full amount, so it is written here. A `countTime` of 0 skips the
    // loop, and its division, and comes straight here.
    ShowAmount(std::trunc(prize->currency.value));
}

void CurrencyPrizeDisplay::ShowAmount(double value) const {
    amount->SetText(sign + Translate::Get(value));
}
