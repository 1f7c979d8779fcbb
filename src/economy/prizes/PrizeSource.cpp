/*
 * Resolves a content entry that may name different kinds of prize source, and chooses between such
 * entries by weight. PrizeSource forwards a draw to the member that its type selects. A shared
 * asset can be a weighted choice itself, so draws can nest. A draw that finds nothing travels back
 * up as an empty RarePrize.
 */
#include "economy/prizes/PrizeSource.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Probability.h"

ULVARO_REGISTER(PrizeSourceObject);

void PrizeSourceObject::Describe(Engine::TypeBuilder<PrizeSourceObject>& builder) {
    // An asset's "type" is its class.
    builder.Field("subTag", &PrizeSourceObject::type).Field("group", &PrizeSourceObject::group);
}

void Describe(Engine::EnumBuilder<PrizeSource::Type>& type) {
    type.Names({"SourceObject", "Set", "Currency", "ScaledCurrency", "MultiWare"});
}

void PrizeSource::Describe(Engine::TypeBuilder<PrizeSource>& builder) {
    builder.Field("type", &PrizeSource::type)
        .Field("provider", &PrizeSource::provider)
        .Field("set", &PrizeSource::set)
        .Field("currency", &PrizeSource::currency)
        .Field("scaledCurrency", &PrizeSource::scaledCurrency)
        .Field("multiWare", &PrizeSource::multiWare);
}

RarePrize PrizeSource::GetPrize() const {
    switch (type) {
        // The shared asset is held by reference and must be set for this type; the other sources
        // are held by value and exist whatever the type.
        case Type::SourceObject: return provider->GetPrize();
        case Type::Set: return set.GetPrize();
        case Type::Currency: return currency.GetPrize();
        case Type::ScaledCurrency: return scaledCurrency.GetPrize();
        case Type::MultiWare: return multiWare.GetPrize();
    }
    return {};
}

void CumulativePrizeProvider::PrizeProviderChance::Describe(Engine::TypeBuilder<PrizeProviderChance>& type) {
    type.Field("prizeProvider", &PrizeProviderChance::prizeProvider).Field("chance", &PrizeProviderChance::chance);
}

void CumulativePrizeProvider::Describe(Engine::TypeBuilder<CumulativePrizeProvider>& type) {
    type.Field("providers", &CumulativePrizeProvider::providers);
}

RarePrize CumulativePrizeProvider::DrawPrize(const std::vector<PrizeProviderChance>& chances) {
    std::vector<Core::Probability<const PrizeSource*>> weighted;
    weighted.reserve(chances.size());
    for (const auto& [source, chance] : chances) {
        // Points into the caller's vector: the bindings refer to its elements, so no source is
        // copied and the pointers hold until the draw is done.
        weighted.push_back({&source, chance});
    }
    const PrizeSource* winner = Core::RandomProbability::GetRandomProbable(weighted);
    // The winner can come up empty too, so a caller has to test the result even when the weights
    // are sure to choose a source.
    return winner != nullptr ? winner->GetPrize() : RarePrize{};
}
