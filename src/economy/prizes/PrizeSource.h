#pragma once

#include "economy/prizes/PrizeProvider.h"
#include "foundation/core/Attributes.h"

/// A way of drawing prizes that other content can share.
class PrizeSourceObject : public Engine::Asset, public Core::ListTypeAttribute::Taggable {
public:
    static void Describe(Engine::TypeBuilder<PrizeSourceObject>& builder);

    virtual RarePrize GetPrize() const = 0;
    virtual std::string Tag() const = 0;
    /// How lists of assets file it.
    std::string GetTag() const override { return type.empty() ? Tag() : Tag() + "/" + type; }
    std::string DisplayName() const { return group.empty() ? Name() : group + "/" + Name(); }

private:
    std::string type;
    std::string group;
};

/// Stands wherever content may name any source of a prize. Only the member that `type` names is used.
struct PrizeSource {
    enum class Type { SourceObject, Set, Currency, ScaledCurrency, MultiWare };

    static void Describe(Engine::TypeBuilder<PrizeSource>& builder);

    RarePrize GetPrize() const;

    Type type = Type::SourceObject;
    Engine::Ref<PrizeSourceObject> provider;
    PrizeRaritySetProvider set;
    RandomCurrencyPrizeProvider currency;
    ScaledCurrencyPrizeProvider scaledCurrency;
    MultiWarePrizeProvider multiWare;
};

void Describe(Engine::EnumBuilder<PrizeSource::Type>& type);

/// Chooses one of several sources by weight, and draws from it.
struct CumulativePrizeProvider : PrizeProvider {
    struct PrizeProviderChance {
        static void Describe(Engine::TypeBuilder<PrizeProviderChance>& type);

        PrizeSource prizeProvider;
        float chance = 0;
    };

    static void Describe(Engine::TypeBuilder<CumulativePrizeProvider>& type);
    static RarePrize DrawPrize(const std::vector<PrizeProviderChance>& chances);

    RarePrize GetPrize() const override { return DrawPrize(providers); }

    std::vector<PrizeProviderChance> providers;
};
