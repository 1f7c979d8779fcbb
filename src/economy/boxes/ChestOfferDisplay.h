#pragma once

#include "economy/boxes/GachaBox.h"

namespace Engine {
class Image;
}

/// Sells a box for its price, which a `PriceDisplay` below it shows.
class ChestOfferDisplay : public Engine::Component, public GachaBoxOpener {
public:
    static void Describe(Engine::TypeBuilder<ChestOfferDisplay>& type);

    void UpdateDisplay() const;
    void OnTapBuyChest();

    const Engine::Node& BoxDisplayMoveSource() const override { return *displayBoxSource; }

private:
    void WhenEnabled() override { UpdateDisplay(); }

    Engine::Ref<GachaBox> gachaBox;
    Engine::Ref<Engine::Image> boxIcon;
    Engine::Ref<Engine::Node> displayBoxSource;
};
