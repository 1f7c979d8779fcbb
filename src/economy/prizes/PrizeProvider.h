#pragma once

#include "economy/prizes/Rarity.h"
#include "foundation/core/GeneratedValue.h"
#include "foundation/core/ValueScaler.h"

/// The level of the player's star box, which the boxes keep above the prizes and provide for the run.
class StarBoxLevels {
public:
    virtual ~StarBoxLevels() = default;
    /// From 1.
    virtual int StarBoxLevel() const = 0;
};

/// A rule for drawing one prize, written in place in other content.
struct PrizeProvider {
    virtual ~PrizeProvider() = default;
    virtual RarePrize GetPrize() const = 0;
};

/// A provider whose prizes are all of one rarity.
struct RarePrizeProvider : PrizeProvider {
    static void Describe(Engine::TypeBuilder<RarePrizeProvider>& type);

    RarePrize GetPrize() const final { return {OnGetPrize(), rarity}; }
    virtual std::shared_ptr<Prize> OnGetPrize() const = 0;

    Engine::Ref<Rarity> rarity;
};

/// Picks one of its own prizes: one that the player has a use for, while there is any.
struct PrizeRaritySetProvider : RarePrizeProvider {
    static void Describe(Engine::TypeBuilder<PrizeRaritySetProvider>& type);

    std::shared_ptr<Prize> OnGetPrize() const override;

    Prize::List prizes;
};

/// Gives an amount of a currency, cut toward zero to a multiple of `step`.
struct CurrencyPrizeProvider : RarePrizeProvider {
    static void Describe(Engine::TypeBuilder<CurrencyPrizeProvider>& type);

    std::shared_ptr<Prize> OnGetPrize() const final;
    virtual int DrawAmount() const = 0;

    Engine::Ref<Mercantile::Currency> currency;
    int step = 1;
};

struct RandomCurrencyPrizeProvider : CurrencyPrizeProvider {
    static void Describe(Engine::TypeBuilder<RandomCurrencyPrizeProvider>& type);

    int DrawAmount() const override { return amount.GetValue(); }

    Core::IntGeneratedValue amount;
};

/// Gives more as the player gets further.
struct ScaledCurrencyPrizeProvider : CurrencyPrizeProvider {
    enum class ScaleType { ChallengeLevel, BossLevel, StarBoxLevel };

    static void Describe(Engine::TypeBuilder<ScaledCurrencyPrizeProvider>& type);

    int DrawAmount() const override;
    int GetLevel() const;

    ScaleType scaleType = ScaleType::ChallengeLevel;
    Core::CurveValueScaler scaler;
    /// Either way.
    int randomVariance = 0;
};

void Describe(Engine::EnumBuilder<ScaledCurrencyPrizeProvider::ScaleType>& type);

/// Gives a stack of one of its wares, or nothing while none of them may be drawn.
struct MultiWarePrizeProvider : RarePrizeProvider {
    static void Describe(Engine::TypeBuilder<MultiWarePrizeProvider>& type);

    std::shared_ptr<Prize> OnGetPrize() const override;

    std::vector<Mercantile::MultiWare> multiWares;
    /// Both are included.
    int minAmount = 0;
    int maxAmount = 0;
};
