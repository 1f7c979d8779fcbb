/*
 * Finds the cell of a given ware below the highlight target and holds the step back until that
 * cell exists. Both the validity check and the search accept the ware either as a unique item or
 * as a stack.
 */
#include "profile/inventory/InventorySetOnboardStep.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Button.h"
#include "profile/inventory/InventoryItemDisplay.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(InventorySetOnboardStep);

void InventorySetOnboardStep::Describe(Engine::TypeBuilder<InventorySetOnboardStep>& type) {
    type.Base<OnboardStep>().Field("selectItemWare", &InventorySetOnboardStep::selectItemWare);
}

bool InventorySetOnboardStep::IsValidOnboardStep() const {
    const PlayerProfile& player = CharacterManager::Player();
    // A stack counts only while its amount is above zero.
    return player.inventory.HasWare(selectItemWare) ||
           player.multiWareInventory.GetMultiWareWithWare(selectItemWare).amount > 0;
}

Engine::Ref<Engine::Button> InventorySetOnboardStep::GetButton(Engine::Rect& target) const {
    for (const auto& cell : target.GetNode().FindAllBelow<InventoryItemDisplay>()) {
        // Cells of the empty choice have no item and are passed over.
        if (const auto& item = cell->GetItem();
            item && (item->ware == selectItemWare || item->multiWare.ware == selectItemWare)) {
            return cell->GetNode().FindBelow<Engine::Button>();
        }
    }
    return nullptr;
}

Engine::Routine InventorySetOnboardStep::DisplayWhenListed() {
    // The list may fill some frames after the step begins, so the search is repeated once per
    // frame. The step has no time limit: it waits for as long as no cell holds the ware.
    while (!GetButton(*highlightTarget)) {
        co_await Engine::NextFrame();
    }
    OnDisplayStep();
}
