/*
 * Turns a tap on the chest into an upgrade of the star box through a chain of timers. Open tells
 * the popup to await an opening and starts the effect, GachaManager hears when the energy has
 * arrived, and Upgrade follows once the effect's lifetime is over. The chest keeps no progress of
 * its own: its state and its pictures are asked of GachaManager by chestLevel.
 */
#include "economy/map/UpgradeChestDisplay.h"

#include "economy/boxes/GachaBox.h"
#include "economy/boxes/GachaBoxOpenDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"
#include "ui/shell/UIManager.h"

using Tamsel::Callback;

namespace {

/// How long the effect's energy takes to reach the star bar.
constexpr float kEnergyFlight = 0.5f;
/// By then the opening popup covers the chest.
constexpr float kPageDelay = 3;

}  // namespace

ULVARO_REGISTER(UpgradeChestDisplay);

void UpgradeChestDisplay::Describe(Engine::TypeBuilder<UpgradeChestDisplay>& type) {
    type.Base<ChestMapNodeDisplay>()
        .Field("chestLevel", &UpgradeChestDisplay::chestLevel)
        .Field("overrideUpgradeChest", &UpgradeChestDisplay::overrideUpgradeChest)
        .Field("upgradeEffect", &UpgradeChestDisplay::upgradeEffect)
        .Field("bottom", &UpgradeChestDisplay::bottom)
        .Field("boxes", &UpgradeChestDisplay::boxes);
}

bool UpgradeChestDisplay::IsAvailable() {
    return GachaManager::Instance()->CanUpgradeStarBoxTo(chestLevel);
}

bool UpgradeChestDisplay::IsCompleted() {
    return GachaManager::Instance()->IsStarBoxUpgradedTo(chestLevel);
}

void UpgradeChestDisplay::Open() {
    UIManager::Instance()->FindPopup<GachaBoxOpenDisplay>()->AwaitOpening();
    upgradeEffect->Show();
    Callback::After(kEnergyFlight).Then(*this, [] { GachaManager::Instance()->UpgradeEnergyTransferred(); });
    // Both timers start now: with a lifetime of 2 seconds, the energy arrives at 0.5, Upgrade runs
    // at 2 and its delayed SetActivePage at 5.
    Callback::After(upgradeEffect->GetLifetime()).Then(*this, [this] { Upgrade(); });
}

void UpgradeChestDisplay::OnUpdateDisplay() {
    // The art follows chestLevel even when overrideUpgradeChest is set.
    const GachaBox& box = *GachaManager::Instance()->GetGachaBoxAtLevel(chestLevel);
    bottom->sprite = box.art.openBottom;
    for (const auto& image : boxes) {
        image->sprite = box.art.closedBox;
    }
}

void UpgradeChestDisplay::Upgrade() {
    GachaManager::Instance()->UpgradeBox(chestLevel, overrideUpgradeChest);
    RunAfter(kPageDelay, [this] { SetActivePage(); });
    UnlockAfterBoxOpening();
}
