/*
 * Draws single prizes by the rules that content describes. GetPrize in the base runs the
 * subclass's OnGetPrize and attaches the provider's rarity, so a draw that finds nothing comes
 * back as a rarity without a prize. The currency providers share one OnGetPrize, which takes a raw
 * amount from DrawAmount and cuts it to the step. Where a list has to be filtered before a draw, a
 * copy is filtered and the configured list stays whole.
 */
#include "economy/prizes/PrizeProvider.h"

#include <stdexcept>

#include "economy/prizes/Challenger.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "goods/prizes/MultiWareProviderAvailability.h"
#include "goods/wallet/Currency.h"

namespace {

// Divides the challenge level in whole numbers: levels 1 to 9 scale as boss level 0, 10 to 19 as
// 1, and 37 as 3.
constexpr int kLevelsPerBoss = 10;

}  // namespace

void RarePrizeProvider::Describe(Engine::TypeBuilder<RarePrizeProvider>& type) {
    type.Field("rarity", &RarePrizeProvider::rarity);
}

void PrizeRaritySetProvider::Describe(Engine::TypeBuilder<PrizeRaritySetProvider>& type) {
    type.Base<RarePrizeProvider>().Field("prizes", &PrizeRaritySetProvider::prizes);
}

std::shared_ptr<Prize> PrizeRaritySetProvider::OnGetPrize() const {
    Prize::List candidates = prizes;
    std::erase_if(candidates, [](const auto& prize) { return !prize->IsAvailableForPlayer(); });
    // A set with no available prize still draws, from its full list. With one available prize out
    // of three, that one is certain.
    return Core::Random(candidates.empty() ? prizes : candidates);
}

void CurrencyPrizeProvider::Describe(Engine::TypeBuilder<CurrencyPrizeProvider>& type) {
    type.Base<RarePrizeProvider>()
        .Field("currency", &CurrencyPrizeProvider::currency)
        .Field("step", &CurrencyPrizeProvider::step);
}

std::shared_ptr<Prize> CurrencyPrizeProvider::OnGetPrize() const {
    const int amount = DrawAmount();
    // A draw of 47 with a step of 5 becomes 47 - 2 = 45. A draw of 3 becomes an amount of 0, which
    // is still a prize and not an empty draw. The lower bound of 1 keeps a step of 0 from dividing
    // by zero.
    return std::make_shared<Prize>(currency->OfAmount(amount - amount % std::max(step, 1)));
}

void RandomCurrencyPrizeProvider::Describe(Engine::TypeBuilder<RandomCurrencyPrizeProvider>& type) {
    type.Base<CurrencyPrizeProvider>().Field("amount", &RandomCurrencyPrizeProvider::amount);
}

void Describe(Engine::EnumBuilder<ScaledCurrencyPrizeProvider::ScaleType>& type) {
    type.Names({"ChallengeLevel", "BossLevel", "StarBoxLevel"});
}

void ScaledCurrencyPrizeProvider::Describe(Engine::TypeBuilder<ScaledCurrencyPrizeProvider>& type) {
    type.Base<CurrencyPrizeProvider>()
        .Field("scaleType", &ScaledCurrencyPrizeProvider::scaleType)
        .Field("scaler", &ScaledCurrencyPrizeProvider::scaler)
        .Field("randomVariance", &ScaledCurrencyPrizeProvider::randomVariance);
}

int ScaledCurrencyPrizeProvider::DrawAmount() const {
    const float scaled = scaler.ScaleTo(static_cast<float>(GetLevel()));
    const auto variance = static_cast<float>(randomVariance);
    // A scaled value of 50 with a variance of 10 draws between 40 and 60. The cast drops the
    // fraction and OnGetPrize then cuts to the step, so 58.7 with a step of 5 ends as 55.
    return static_cast<int>(Engine::Random::Real(scaled - variance, scaled + variance));
}

int ScaledCurrencyPrizeProvider::GetLevel() const {
    if (scaleType == ScaleType::StarBoxLevel) {
        const StarBoxLevels* levels = Engine::Provided<StarBoxLevels>();
        // Throwing keeps an absent level from passing as a real one and paying a wrong amount.
        if (levels == nullptr) {
            throw std::logic_error("A prize scales with the star box, but nothing keeps its level");
        }
        return levels->StarBoxLevel();
    }
    return Challenger::CurrentLevel() / (scaleType == ScaleType::BossLevel ? kLevelsPerBoss : 1);
}

void MultiWarePrizeProvider::Describe(Engine::TypeBuilder<MultiWarePrizeProvider>& type) {
    type.Base<RarePrizeProvider>()
        .Field("multiWares", &MultiWarePrizeProvider::multiWares)
        .Field("minAmount", &MultiWarePrizeProvider::minAmount)
        .Field("maxAmount", &MultiWarePrizeProvider::maxAmount);
}

std::shared_ptr<Prize> MultiWarePrizeProvider::OnGetPrize() const {
    std::vector<Mercantile::MultiWare> candidates = multiWares;
    // A ware without availability content has no rule to fail and stays in the draw.
    std::erase_if(candidates, [](const Mercantile::MultiWare& stack) {
        const auto availability = stack.ware->GetContent<MultiWareProviderAvailability>();
        return availability && !availability->IsAvailable(stack);
    });
    if (candidates.empty()) {
        return nullptr;
    }
    const auto ware = Core::ChooseOne(candidates).ware;
    // The upper bound is exclusive, hence the added 1: limits of 2 and 4 give 2, 3 or 4. The drawn
    // amount replaces the one that the chosen entry carries.
    return std::make_shared<Prize>(ware->OfAmount(Engine::Random::Integer(minAmount, maxAmount + 1)));
}
