/*
 * Fills a row of icons from a list of powerups, closing the gaps that empty places would leave.
 */
#include "game/match/hud/powerups/DuelPlayerPowerupsDisplay.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "game/match/hud/powerups/PowerupUseDisplay.h"
#include "match/board/Powerup.h"

ULVARO_REGISTER(DuelPlayerPowerupsDisplay);

void DuelPlayerPowerupsDisplay::Describe(Engine::TypeBuilder<DuelPlayerPowerupsDisplay>& type) {
    type.Field("layout", &DuelPlayerPowerupsDisplay::layout);
}

void DuelPlayerPowerupsDisplay::Initialize() {
    // Without a layout, the component's own node holds the icons.
    listDisplaySet.Initialize(layout ? layout : Engine::Ref<Engine::Node>(GetNode()));
}

void DuelPlayerPowerupsDisplay::ShowPowerups(const std::vector<Engine::Ref<Powerup>>& powerups) {
    // ShowPowerups may be called before WhenStarted, so the set is prepared here too.
    Initialize();
    std::vector<Engine::Ref<Powerup>> shown = powerups;
    // The callback below dereferences each entry, so empty ones must go first.
    std::erase_if(shown, [](const Engine::Ref<Powerup>& powerup) { return !powerup; });
    listDisplaySet.Show(
        shown, [](const Engine::Ref<Powerup>& powerup, PowerupMiniDisplay& display) { display.ShowPowerup(*powerup); });
}
