#pragma once

#include "economy/prizes/PrizeDisplay.h"

namespace Engine {
class Clip;
class Label;
}  // namespace Engine

/// Shows an amount of currency, which counts up as it enters.
class CurrencyPrizeDisplay : public PrizeDisplay {
public:
    /// The node with one currency's icon, label and animatable.
    struct CurrencySet {
        static void Describe(Engine::TypeBuilder<CurrencySet>& type);

        Engine::Ref<Mercantile::Currency> currency;
        Engine::Ref<Engine::Node> set;
    };

    static void Describe(Engine::TypeBuilder<CurrencyPrizeDisplay>& type);

    float GetAnimatedTime() const override;

private:
    void WhenEnabled() override;
    void JustDisplay() override;
    void ShowAmount(double value) const;
    void DisplayAnimated() override;

    Engine::Routine CountUp();

    float countTime = 0.5f;
    Engine::Ref<Engine::Clip> showAnimation;
    std::vector<CurrencySet> currencySets;
    Engine::Ref<Engine::Node> claimed;
    /// Written before the amount, so that a gain reads as one.
    std::string sign;

    Engine::Ref<Engine::Node> currencyDisplaySet;
    Engine::Ref<Engine::Label> amount;
};
