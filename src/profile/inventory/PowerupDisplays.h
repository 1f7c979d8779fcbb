#pragma once

#include "profile/inventory/InventoryPreviewDisplay.h"
#include "ui/widgets/Discoverable.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

class Powerup;

/// A cell of the list of powerup stacks. Where cells may be disabled, one is if it is used up or is in another slot of
/// the loadout. Selecting it clears its "new" badge.
class PowerupItemDisplay : public InventoryItemDisplay, public Discoverable::UndiscoveredProvider {
public:
    static void Describe(Engine::TypeBuilder<PowerupItemDisplay>& type);

    std::vector<Entry> GetInventoryItems() const override;
    void OnSelect() override;
    bool HasUndiscovered() const override;

private:
    void OnDisplayInventoryItem() override;
    bool OnIsDisabled() const override;

    std::vector<Engine::Ref<Engine::Image>> powerupIcons;
    std::vector<Engine::Ref<Engine::RichText>> amountTexts;
    Discoverable discoverable;
};

/// Shows what a powerup does, what it costs in stones, and how many the player has.
class PowerupInventoryPreviewDisplay : public InventoryPreviewDisplay {
public:
    static void Describe(Engine::TypeBuilder<PowerupInventoryPreviewDisplay>& type);

    void PreviewPowerup(const Powerup& powerup) const;

private:
    void OnPreviewInventoryItem() override;

    Engine::Ref<Engine::Image> previewImage;
    Engine::Ref<Engine::RichText> powerupAmount;
    Engine::Ref<Engine::RichText> powerupName;
    Engine::Ref<Engine::RichText> powerupDescription;
    Engine::Ref<Engine::RichText> powerupCost;
};
