#pragma once

#include <vector>

#include "economy/map/ChestMapNodeDisplay.h"

class GachaBox;

namespace Engine {
class Image;
}

namespace Tamsel {
class Effect;
}

/// A chest that raises the star box to its own level. It is available once the box is one level below.
class UpgradeChestDisplay : public ChestMapNodeDisplay {
public:
    static void Describe(Engine::TypeBuilder<UpgradeChestDisplay>& type);

    int ChestLevel() const { return chestLevel; }
    bool IsAvailable() override;
    bool IsCompleted() override;

private:
    void Open() override;
    void OnUpdateDisplay() override;

    void Upgrade();

    int chestLevel = 0;
    /// Its prizes are drawn at the upgrade, in place of those of the new level's box.
    Engine::Ref<GachaBox> overrideUpgradeChest;
    Engine::Ref<Tamsel::Effect> upgradeEffect;
    /// These show the new level's box, opened and closed.
    Engine::Ref<Engine::Image> bottom;
    std::vector<Engine::Ref<Engine::Image>> boxes;
};
