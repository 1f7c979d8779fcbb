#pragma once

#include "engine/scene/Component.h"
#include "goods/wallet/Stock.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine
namespace Tamsel {
class Page;
}
class StockDisplay;
class WarePreviewDisplay;

/// The root of the customization screen: the shelf, and the displays that try a ware on before it is bought.
class CustomizeDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CustomizeDisplay>& type);

    /// Found again when it is missing.
    StockDisplay& GetStockDisplay();
    /// Shows the ware on the first preview display that can.
    void PreviewWare(Mercantile::Ware& ware);
    /// The first preview display, in child order, that can show the ware.
    Engine::Ref<WarePreviewDisplay> GetWarePreviewDisplayOf(const Mercantile::Ware& ware) const;
    void ChangeCustomizationTypes();

private:
    void WhenCreated() override;

    Engine::Ref<StockDisplay> stockDisplay;
};

/// A tab of the customization screen: puts its stock on the shelf, and shows its own sub-tabs.
class CustomizationTypeDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CustomizationTypeDisplay>& type);

    void OnTapShowCustomizationType();
    Engine::Ref<Mercantile::Stock> Stock() const { return stock; }
    /// Wears the chosen look while its stock is the one on the shelf.
    void UpdateSelection();
    bool IsSelected() const { return selected; }

private:
    void WhenCreated() override;
    void WhenEnabled() override { UpdateSelection(); }

    Engine::Ref<Tamsel::Page> subCustomizations;
    Engine::Ref<Mercantile::Stock> stock;
    Engine::Ref<CustomizeDisplay> customizeDisplay;
    /// The tab's plate, which takes `selectedSprite` while the tab is chosen and its own sprite otherwise.
    Engine::Ref<Engine::Image> plate;
    Engine::Ref<Engine::Sprite> selectedSprite;
    Engine::Ref<Engine::Sprite> unselectedSprite;
    /// Optional: the tab's name, shown while the tab is chosen, when the tab takes `chosenWidth` (0 keeps its own).
    Engine::Ref<Engine::Node> name;
    float chosenWidth = 0;
    float ownWidth = 0;
    bool selected = false;
};
