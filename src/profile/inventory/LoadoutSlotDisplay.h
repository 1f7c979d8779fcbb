#pragma once

#include "engine/scene/Component.h"
#include "foundation/audio/Noise.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

class Ball;
class InventoryItemDisplay;
class Powerup;
struct Loadout;

/// One place of a loadout: locked, empty, or showing what it holds.
class LoadoutSlotDisplay : public Engine::Component {
public:
    /// A component on the same node that adds to each of the three looks.
    struct LoadoutSlotDisplayable {
        virtual ~LoadoutSlotDisplayable() = default;
        virtual void OnDisplayEmpty() {}
        virtual void OnDisplayLocked() {}
        virtual void OnDisplayUnlocked() {}
    };

    static void Describe(Engine::TypeBuilder<LoadoutSlotDisplay>& type);

    /// The loadout must outlive the display, as a profile's does.
    void DisplayFromLoadout(const Loadout& newLoadout);
    void UpdateDisplay();

    bool IsUnlocked() const { return Index() >= 0 && Index() < SlotCount(); }
    /// It is the next to buy, or is bought already.
    bool IsUnlockable() const { return Index() <= SlotCount(); }
    virtual bool IsEmpty() const = 0;
    virtual bool HasContent(const InventoryItemDisplay& cell) const = 0;
    virtual const std::string& GetItemName() const = 0;
    /// The first empty slot of this row from here on, or else from the start.
    Engine::Ref<LoadoutSlotDisplay> GetNextEmptyLoadoutDisplay() const;

    /// These two change the local player's loadout. A locked slot takes no content.
    void SetContent(const InventoryItemDisplay& cell);
    void Unlock(Mercantile::CurrencyAmount price);

    /// For kinds of slot that are edited in place. Stones and powerups go through a chooser.
    virtual bool IsReplaceSlotAvailable() const { return false; }
    virtual void AddToSlot() {}
    virtual void RemoveFromSlot() {}
    virtual void PreviewItem() {}

protected:
    /// Null until one is displayed.
    const Loadout* loadout = nullptr;

private:
    virtual int Index() const = 0;
    virtual int SlotCount() const = 0;
    virtual void OnSetContent(const InventoryItemDisplay& cell) = 0;
    virtual bool OnUnlock(Mercantile::CurrencyAmount price) = 0;
    virtual void OnDisplayUnlocked() = 0;

    Engine::Ref<Engine::Node> locked;
    Engine::Ref<Engine::Node> unlocked;
    Engine::Ref<Engine::Node> empty;
    /// When the slot is bought.
    Brumo::Noise purchaseNoise;
};

class StoneLoadoutSlotDisplay : public LoadoutSlotDisplay {
public:
    static void Describe(Engine::TypeBuilder<StoneLoadoutSlotDisplay>& type);

    bool IsEmpty() const override { return !Content(); }
    bool HasContent(const InventoryItemDisplay& cell) const override;
    const std::string& GetItemName() const override;

private:
    int Index() const override { return stoneLoadoutSlotIndex; }
    int SlotCount() const override;
    void OnSetContent(const InventoryItemDisplay& cell) override;
    bool OnUnlock(Mercantile::CurrencyAmount price) override;
    void OnDisplayUnlocked() override;

    Engine::Ref<Ball> Content() const;

    int stoneLoadoutSlotIndex = 0;
    Engine::Ref<Engine::Image> stoneIcon;
};

class PowerupsLoadoutSlotDisplay : public LoadoutSlotDisplay {
public:
    static void Describe(Engine::TypeBuilder<PowerupsLoadoutSlotDisplay>& type);

    bool IsEmpty() const override { return !Content(); }
    bool HasContent(const InventoryItemDisplay& cell) const override;
    const std::string& GetItemName() const override;

private:
    int Index() const override { return powerupsLoadoutSlotIndex; }
    int SlotCount() const override;
    void OnSetContent(const InventoryItemDisplay& cell) override;
    bool OnUnlock(Mercantile::CurrencyAmount price) override;
    void OnDisplayUnlocked() override;

    Engine::Ref<Powerup> Content() const;

    int powerupsLoadoutSlotIndex = 0;
    Engine::Ref<Engine::Image> powerupIcon;
    /// Optional: how many the local player owns.
    Engine::Ref<Engine::RichText> powerupAmount;
};

/// Shows a loadout on the slot displays below its node.
class LoadoutDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LoadoutDisplay>& type);

    void DisplayLoadout(const Loadout& loadout) const;

private:
    void WhenEnabled() override;

    /// Shows the local player's loadout whenever it is enabled.
    bool showsPlayer = false;
};
