#pragma once

#include <vector>

#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "ui/framework/ToggleButtonAnimatable.h"

class LockNoteDisplay;
class MapNodeDisplay;

namespace Tamsel {
class Scroller;
}

/// The campaign's map: the nodes below it, in order, inside the scroller beside it. It works out every node's state
/// when it is first shown, and afterwards only walks on from the node where progress had stopped.
class ChallengerMapDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChallengerMapDisplay>& type);

    const std::vector<Engine::Ref<MapNodeDisplay>>& Nodes();
    /// Empty past the ends.
    Engine::Ref<MapNodeDisplay> GetMapNodeAfter(const MapNodeDisplay& node) { return Neighbour(node, 1); }
    Engine::Ref<MapNodeDisplay> GetMapNodeBefore(const MapNodeDisplay& node) { return Neighbour(node, -1); }
    /// The furthest node that the player has been shown to be open; empty before the first update.
    Engine::Ref<MapNodeDisplay> GetCurrentMapNodeDisplay();

    void UpdateAllMapNodeDisplays();
    void UpdateFocusedMapNodeDisplay();

    void ScrollToCurrentMapNode();
    void SmoothScrollToCurrentMapNode();
    void CheckCurrentChallengerDisplay() { ScrollToCurrentMapNode(); }
    /// Glides to the node, which then shows its unlock.
    void ScrollAndUnlock(MapNodeDisplay& node);

    Engine::Signal<MapNodeDisplay&> OnScrollToCurrentMapNode;
    /// Says why a locked node does not open. Optional.
    Engine::Ref<LockNoteDisplay> lockNote;

private:
    void WhenEnabled() override;
    void WhenDisabled() override { awaitingUnlock = nullptr; }

    Engine::Ref<MapNodeDisplay> Neighbour(const MapNodeDisplay& node, int step);
    Tamsel::Scroller& GetScroller() const;

    std::vector<Engine::Ref<MapNodeDisplay>> mapNodeDisplays;
    /// Empty before the first update, and once nothing blocks the way.
    Engine::Ref<MapNodeDisplay> focusedMapNode;
    Engine::Ref<MapNodeDisplay> awaitingUnlock;
};

/// On the map's tab: a tap while the tab is active already brings the current node back into view.
class SnapToHomeDisplay : public Engine::Component, public Tamsel::ToggleButtonAnimatable::ToggleButtonListener {
public:
    static void Describe(Engine::TypeBuilder<SnapToHomeDisplay>& type);

    void OnToggleButton(bool isChanged) override;

private:
    void WhenStarted() override;
};
