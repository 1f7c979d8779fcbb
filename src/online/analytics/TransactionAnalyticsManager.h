#pragma once

#include "engine/scene/Component.h"
#include "goods/wallet/Currency.h"

/// Names the currencies that the second catalogue counts as coins and jewels.
class TransactionAnalyticsManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TransactionAnalyticsManager>& type);

    static inline Engine::Ref<TransactionAnalyticsManager> Instance;

    Engine::Ref<Mercantile::Currency> coin;
    Engine::Ref<Mercantile::Currency> jewel;
    /// No event reads it.
    Engine::Ref<Mercantile::Currency> pins;

private:
    void WhenCreated() override { Instance = this; }
};
