#pragma once

#include "economy/boxes/GachaBox.h"
#include "economy/prizes/PrizeSource.h"

/// Any source, as an asset.
class PrizeProviderObject : public PrizeSourceObject {
public:
    static void Describe(Engine::TypeBuilder<PrizeProviderObject>& type);

    RarePrize GetPrize() const override { return prizeSource.GetPrize(); }
    std::string Tag() const override { return "Provider"; }

private:
    PrizeSource prizeSource;
};

/// A set of prizes of one rarity, as an asset.
class PrizeSetProviderObject : public PrizeSourceObject {
public:
    static void Describe(Engine::TypeBuilder<PrizeSetProviderObject>& type);

    RarePrize GetPrize() const override { return prizeSetProvider.GetPrize(); }
    std::string Tag() const override { return "Set"; }
    /// Sorts the prizes by their wares' names, and lets a change to them reach the draws.
    void UpdateSet();

    Prize::List prizes;

private:
    void WhenLoaded() override { UpdateSet(); }

    Engine::Ref<Rarity> rarity;
    PrizeRaritySetProvider prizeSetProvider;
};

/// A condition that sources can share.
class ProviderCondition : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ProviderCondition>& type);

    GachaBox::Condition condition;
};

/// A weighted choice of sources, which gives nothing until its conditions hold. An empty draw is repeated a few times.
class CumulativePrizeSourceObject : public PrizeSourceObject {
public:
    static constexpr int kRedrawLimit = 5;

    static void Describe(Engine::TypeBuilder<CumulativePrizeSourceObject>& type);

    RarePrize GetPrize() const override;
    std::string Tag() const override { return "Cumulative"; }

private:
    std::vector<CumulativePrizeProvider::PrizeProviderChance> prizeProviderChances;
    std::vector<Engine::Ref<ProviderCondition>> providerConditions;
};

/// Lies on a ware's content, and names the sets that the ware is a prize of.
class PrizeSetElement : public Engine::Component {
public:
    struct PrizeElement {
        static void Describe(Engine::TypeBuilder<PrizeElement>& builder);

        std::string type;
        Engine::Ref<PrizeSetProviderObject> set;
    };

    static void Describe(Engine::TypeBuilder<PrizeSetElement>& type);

    /// Enters the ware in those sets, and takes it out of the ones that were named the last time and no longer are.
    void UpdateSets();

    std::vector<PrizeElement> prizeElements;

private:
    std::vector<Engine::Ref<PrizeSetProviderObject>> prizeProviders;
};
