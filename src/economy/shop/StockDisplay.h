#pragma once

#include <map>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "goods/wallet/Stock.h"
#include "profile/avatars/Gender.h"
#include "ui/widgets/Discoverable.h"

namespace Engine {
class Button;
class Image;
class LayoutGroup;
class RichText;
class Sprite;
}  // namespace Engine

class CustomizeDisplay;
namespace Tamsel {
class Effect;
}
class StockDisplay;
class WarePreviewDisplay;

/// One tile of a shelf: a ware's picture, its price or owned state, an equipped sign and a "new" badge. A tap buys,
/// equips or tries the ware on.
class WareDisplay : public Engine::Component, public Discoverable::UndiscoveredProvider {
public:
    class EquipListener {
    public:
        virtual ~EquipListener() = default;
        virtual void OnEquip(Mercantile::Ware& ware) = 0;
        virtual void OnUnequip(Mercantile::Ware& ware) = 0;
    };

    static void Describe(Engine::TypeBuilder<WareDisplay>& type);

    void DisplayWare(Mercantile::Ware& shown);
    void UpdateDisplay();
    void OnTapBuy() { BuyWare(); }
    /// The price button: a first tap tries the ware on and asks, with `confirmText` on the button, and a second tap
    /// within `confirmSeconds` buys it.
    void OnTapPrice();
    bool IsAskingToBuy() const { return askingToBuy; }
    void OnTapPreview();
    /// Whether the purchase was paid.
    bool BuyWare();
    bool HasUndiscovered() const override;
    void UpdateEquippedChange(bool defaultEquipped);

    void AddEquipListener(Engine::Ref<EquipListener> listener) { equipListeners.Add(listener); }
    void RemoveEquipListener(Engine::Ref<EquipListener> listener) { equipListeners.Remove(listener); }

    Engine::Ref<Mercantile::Ware> GetWare() const { return ware; }
    Engine::Ref<WarePreviewDisplay> PreviewDisplay() const { return warePreviewDisplay; }

private:
    void WhenCreated() override;
    void WhenDisabled() override { StopAsking(); }
    /// Puts the price back on the button.
    void StopAsking();
    /// The question on the whole button, or the coin and the price.
    void ShowQuestion(bool asked);

    void CheckFreeWare() const;
    void DiscoverWare();
    void DisplayOnBought();
    void DisplayOnUnbought();
    void ToggleEquip();
    void EquipWare();
    void UnEquipWare();

    Engine::Listeners<EquipListener> equipListeners;
    Engine::Ref<Engine::Sprite> bought;
    Engine::Ref<Engine::Sprite> unbought;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::RichText> price;
    Engine::Ref<Engine::Node> buyButton;
    Discoverable discoverable;
    Engine::Ref<Engine::Node> defaultEquippedSign;
    Engine::Ref<Engine::Node> equippedSign;
    Engine::Ref<Tamsel::Effect> purchaseEffect;
    Engine::Ref<Mercantile::Ware> ware;
    Engine::Ref<WarePreviewDisplay> warePreviewDisplay;
    Engine::Ref<CustomizeDisplay> customizeDisplay;
    Engine::Ref<StockDisplay> stockDisplay;
    std::string confirmText;
    /// Optional: the coin before the price, which gives its room to the question while it is asked.
    Engine::Ref<Engine::Node> priceIcon;
    float confirmSeconds = 3;
    bool askingToBuy = false;
    Engine::RoutineHandle asking;
};

/// A shelf: the wares of a stock, with those of its tag that the player owns beyond it, defaults first and then what
/// suits the player's avatar.
class StockDisplay : public Engine::Component, public WareDisplay::EquipListener {
public:
    class InventoryListener {
    public:
        virtual ~InventoryListener() = default;
        virtual void OnInventory() = 0;
    };

    static void Describe(Engine::TypeBuilder<StockDisplay>& type);

    void OnEquip(Mercantile::Ware& ware) override;
    void OnUnequip(Mercantile::Ware& ware) override;

    void ShowStock(Engine::Ref<Mercantile::Stock> shown);
    void UpdateWares();
    /// The first ware of the catalogue that the player wears, else the first default one.
    Engine::Ref<Mercantile::Ware> GetCurrentWare() const;
    /// Makes the stock the union of every tab's stock under the customization screen.
    void CollectAllStocks();
    /// Defaults first, then the player's gender, then neutral wares, then the rest; the given order within each.
    Mercantile::WareInventory::List GetDisplayWares(const Mercantile::Stock& shown);

    void AddInventoryListener(Engine::Ref<InventoryListener> listener) { inventoryListeners.Add(listener); }
    void RemoveInventoryListener(Engine::Ref<InventoryListener> listener) { inventoryListeners.Remove(listener); }
    void TriggerInventoryListeners() { inventoryListeners.Trigger(&InventoryListener::OnInventory); }

    Engine::Ref<Mercantile::Stock> Stock() const { return stock; }
    const Mercantile::WareInventory& Inventory() const { return inventory; }
    const std::vector<Engine::Ref<WareDisplay>>& Tiles() const { return wareDisplays; }
    bool DefaultEquipped() const { return defaultEquipped; }

private:
    void WhenEnabled() override;

    void UpdateStock();
    void MakeInventory();
    void CreateWares();
    Engine::Routine CreateWaresOneByOne(Mercantile::WareInventory::List wares);
    void CreateWareDisplayFor(Mercantile::Ware& ware);
    void ClearStock();
    void CheckDefaultEquipped();
    void UpdateWareDefaults();
    /// The gender of the first part of the current look that declares one.
    static Gender GetGender();

    Engine::Listeners<InventoryListener> inventoryListeners;
    float delay = 0;
    Engine::Ref<Mercantile::Stock> stock;
    Engine::Ref<Engine::Node> noItemsPanel;
    Engine::Ref<WareDisplay> wareDisplay;
    Engine::Ref<Engine::Node> layout;
    std::vector<Engine::Ref<WareDisplay>> wareDisplays;
    Mercantile::WareInventory inventory;
    bool initialized = false;
    bool defaultEquipped = false;
    Engine::RoutineHandle creating;
    std::shared_ptr<Mercantile::Stock> collected;
};
