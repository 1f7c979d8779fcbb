/*
 * Fills the stack from the side's loadout and books the local player's uses back to it. The draw
 * stores the loadout's powerups in a list, and the lookup by index reads that list, so a later use
 * does not shift the entries. Recharging asks the loadout itself, since it depends on what is left
 * now.
 */
#include "match/powerups/ConsumablePowerupStack.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/SideLoadout.h"

using Engine::Ref;

ULVARO_REGISTER(ConsumablePowerupStack);

void ConsumablePowerupStack::Describe(Engine::TypeBuilder<ConsumablePowerupStack>& type) {
    type.Base<PowerupStack>();
}

PowerupStack::Powerups ConsumablePowerupStack::GetPowerupTemplatesToDraw() {
    const Loadout* const loadout = LoadoutOf(*player);
    // A side without a loadout gets an empty list, so the draw below asks for zero templates.
    equippedPowerups = loadout != nullptr ? loadout->NonNullPowerups() : Powerups();
    return DrawPowerupTemplates(std::min(MAX_POWERUP_NO, static_cast<int>(equippedPowerups.size())));
}

Ref<Powerup> ConsumablePowerupStack::GetDefaultPowerupTemplate(int index) const {
    // With two powerups equipped, indices 0 and 1 give templates and index 2 gives null.
    return index < std::ssize(equippedPowerups)
               ? player->board->powerupManager->GetPowerupTemplateOf(equippedPowerups[index])
               : nullptr;
}

void ConsumablePowerupStack::UseUpPowerup(Powerup& powerup) {
    // Another player's use skips the loadout but still goes through the base stack below.
    if (Loadout* loadout = LoadoutOf(*player); loadout != nullptr && player->controller->profile->IsLocalPlayer()) {
        loadout->ConsumePowerup(powerup.templateObject);
    }
    PowerupStack::UseUpPowerup(powerup);
}

bool ConsumablePowerupStack::IsRechargeable(const Powerup& powerup) const {
    const Loadout* const loadout = LoadoutOf(*player);
    return loadout != nullptr && powerup.rechargable && loadout->HasPowerup(powerup.templateObject);
}

void ConsumablePowerupStack::RechargePowerup(int slotIndex) {
    const Ref<Powerup> used = powerups.at(slotIndex);
    if (used && IsRechargeable(*used)) {
        SetPowerup(used->templateObject, slotIndex, true);
    }
}
