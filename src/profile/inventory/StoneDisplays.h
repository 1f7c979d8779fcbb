#pragma once

#include "profile/inventory/InventoryPreviewDisplay.h"
#include "profile/inventory/LiveCopy.h"
#include "ui/lists/ListDisplaySet.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

class Ball;
class PlayerBuff;

/// A cell of the list of owned stones, which leaves out the default one.
class StoneItemDisplay : public InventoryItemDisplay {
public:
    static void Describe(Engine::TypeBuilder<StoneItemDisplay>& type);

    std::vector<Entry> GetInventoryItems() const override;

private:
    void OnDisplayInventoryItem() override;

    Engine::Ref<Engine::Image> stoneIcon;
    Engine::Ref<Ball> defaultBall;
};

/// One line about what a stone does for its player.
class PlayerBuffDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlayerBuffDisplay>& type);

    void DisplayBuff(const PlayerBuff& buff) const;

private:
    Engine::Ref<Engine::Image> buffIcon;
    Engine::Ref<Engine::RichText> buffDescription;
};

/// Shows a stone as it lies on the board, with its name and its buffs.
class StoneInventoryPreviewDisplay : public InventoryPreviewDisplay {
public:
    static void Describe(Engine::TypeBuilder<StoneInventoryPreviewDisplay>& type);

    void PreviewStone(const Ball& stone);

private:
    void OnPreviewInventoryItem() override;

    Engine::Ref<Engine::Node> previewParent;
    Engine::Ref<Engine::RichText> stoneName;
    Engine::Ref<Engine::Node> buffsParent;
    Engine::Ref<Engine::Node> noBuffsPanel;

    LiveCopy liveCopy;
    ListDisplaySet<Engine::Ref<PlayerBuff>, PlayerBuffDisplay> buffList;
};
