#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "ui/lists/ListDisplaySet.h"

class Powerup;
class PowerupMiniDisplay;

/// A row of small powerup icons, one for each powerup that a duel player takes into the game.
class DuelPlayerPowerupsDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelPlayerPowerupsDisplay>& type);

    /// In the list's order; an empty place shows nothing.
    void ShowPowerups(const std::vector<Engine::Ref<Powerup>>& powerups);

private:
    void WhenStarted() override { Initialize(); }
    void Initialize();

    /// Holds the icons; the first one there is copied for more.
    Engine::Ref<Engine::Node> layout;
    ListDisplaySet<Engine::Ref<Powerup>, PowerupMiniDisplay> listDisplaySet;
};
