#pragma once

#include "economy/boxes/GachaBox.h"
#include "economy/map/ChestMapNodeDisplay.h"

/// The reward for the boss whose node comes right before it. It opens once.
class BossChestDisplay : public ChestMapNodeDisplay, public GachaBoxOpener {
public:
    static void Describe(Engine::TypeBuilder<BossChestDisplay>& type);

    bool IsAvailable() override;
    bool IsCompleted() override;

    const Engine::Node& BoxDisplayMoveSource() const override { return *displaySource; }

private:
    void Open() override;
    void OnUpdateDisplay() override;

    int BossLevel() const;

    Engine::Ref<GachaBox> gachaBox;
    /// The closed box, which the popup's box flies out of.
    Engine::Ref<Engine::Node> displaySource;
};
