#pragma once

#include "engine/scene/Component.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

/// Shows a price beside its currency's icon.
class PriceDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PriceDisplay>& type);

    void DisplayPrice(Mercantile::CurrencyAmount price);

private:
    Engine::Ref<Engine::Label> priceText;
    Engine::Ref<Engine::Image> priceIcon;
};
