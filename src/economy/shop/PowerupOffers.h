#pragma once

#include "economy/ads/AdManager.h"
#include "engine/scene/Component.h"
#include "goods/wallet/CurrencyAmount.h"
#include "goods/wallet/Ware.h"

namespace Engine {
class Image;
class Label;
class Rect;
}  // namespace Engine

class InventoryDisplaySet;

/// A stack of one powerup: its picture and "x" with the count.
class PowerupMultiWareDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PowerupMultiWareDisplay>& type);

    void Display(const Mercantile::MultiWare& stack);

private:
    Engine::Ref<Engine::Image> powerupIcon;
    Engine::Ref<Engine::Label> powerupAmount;
};

/// Sells a stack of one powerup to a player who has none left, for currency or, where `payWithAd` says so, for
/// watching an ad.
class PowerupOfferDisplay : public Engine::Component, public AdManager::AdListener {
public:
    static void Describe(Engine::TypeBuilder<PowerupOfferDisplay>& type);

    void UpdateDisplay();
    /// The powerup is unlocked, and an ad-paid offer has an ad to show.
    bool IsAvailable() const;
    void OnTapBuy();
    void AddPowerupsToInventory();

    static constexpr std::string_view kAdSource = "PowerUp Offer";

    void OnAdCompleted() override;
    void OnAdAvailable() override {}
    void OnAdSkipped() override { Forget(); }
    void OnAdFailed() override { Forget(); }

private:
    void WhenDestroyed() override { Forget(); }
    void Forget();

    /// From the tap until the ad that it asked for ends.
    bool requested = false;
    Mercantile::MultiWare powerups;
    bool payWithAd = false;
    Mercantile::CurrencyAmount powerupPrice;
};

/// Shows the powerup offers while the player has no powerup at all, and the usual panel otherwise.
class PowerupOfferDisplayManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PowerupOfferDisplayManager>& type);

    void UpdateDisplay();
    static bool HasNoPowerups();
    void RefreshInventory() const;

private:
    void WhenCreated() override;
    void WhenEnabled() override { UpdateDisplay(); }

    Engine::Ref<Engine::Rect> choosePowerups;
    Engine::Ref<InventoryDisplaySet> inventoryDisplaySet;
    std::vector<Engine::Ref<PowerupOfferDisplay>> powerupLiveOfferDisplays;
};
