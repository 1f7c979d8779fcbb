/*
 * Keeps the campaign's nodes in step with progress and brings the current one into view. Enabling
 * the map first updates the nodes, then scrolls after a short pause. focusedMapNode marks where
 * progress stopped, so later updates start from there instead of going over the whole map.
 * awaitingUnlock links a glide to the unlock shown on arrival, and keeps other smooth scrolls away
 * until then.
 */
#include "economy/map/ChallengerMapDisplay.h"

#include <algorithm>

#include "economy/map/LockNoteDisplay.h"
#include "economy/map/MapNodeDisplay.h"
#include "engine/reflection/Reflect.h"
#include "ui/lists/Scroller.h"
#include "ui/shell/UIManager.h"

using Engine::Ref;

namespace {

/// By then the canvas has its size.
constexpr float kSettleSeconds = 0.04f;

}  // namespace

ULVARO_REGISTER(ChallengerMapDisplay);
ULVARO_REGISTER(SnapToHomeDisplay);

void ChallengerMapDisplay::Describe(Engine::TypeBuilder<ChallengerMapDisplay>& type) {
    type.Field("lockNote", &ChallengerMapDisplay::lockNote)
        .Method("CheckCurrentChallengerDisplay", &ChallengerMapDisplay::CheckCurrentChallengerDisplay)
        .Method("SmoothScrollToCurrentMapNode", &ChallengerMapDisplay::SmoothScrollToCurrentMapNode);
}

// Collected once, inactive nodes included, and the order found is the order of progress. Nodes
// added after that are not noticed.
const std::vector<Ref<MapNodeDisplay>>& ChallengerMapDisplay::Nodes() {
    if (mapNodeDisplays.empty()) {
        mapNodeDisplays = GetNode().FindAllBelow<MapNodeDisplay>(Engine::Include::Inactive);
    }
    return mapNodeDisplays;
}

Ref<MapNodeDisplay> ChallengerMapDisplay::GetCurrentMapNodeDisplay() {
    const auto& nodes = Nodes();
    // Searched from the end, so that the furthest matching node wins.
    const auto last =
        std::find_if(nodes.rbegin(), nodes.rend(), [](const auto& node) { return node->ShouldScrollTo(); });
    return last != nodes.rend() ? *last : nullptr;
}

void ChallengerMapDisplay::UpdateAllMapNodeDisplays() {
    focusedMapNode = nullptr;
    bool reached = true;
    for (const Ref<MapNodeDisplay>& node : Nodes()) {
        // Each node is told whether the one before it lets the player pass, and is asked the same
        // itself only after its own update. If A lets pass and B does not, A and B are updated as
        // reached, C as not reached, and B becomes the focus.
        node->UpdateDisplay(reached);
        reached = node->LetsPass();
        if (!reached && !focusedMapNode) {
            focusedMapNode = node;
        }
    }
}

void ChallengerMapDisplay::UpdateFocusedMapNodeDisplay() {
    // Empty means either that no update has run yet or that nothing blocked the way last time.
    // Both cases take the full pass.
    if (!focusedMapNode) {
        UpdateAllMapNodeDisplays();
        return;
    }
    focusedMapNode->UpdateDisplay(true);
    // Progress may have cleared several nodes at once, so the walk goes on until a node blocks or
    // the map ends. Nodes behind the focus and beyond the new one are not updated.
    while (focusedMapNode && focusedMapNode->LetsPass()) {
        focusedMapNode = GetMapNodeAfter(*focusedMapNode);
        if (focusedMapNode) {
            focusedMapNode->UpdateDisplay(true);
        }
    }
}

// Jumps there and tells the listeners. The smooth variant does not trigger the signal.
void ChallengerMapDisplay::ScrollToCurrentMapNode() {
    if (const Ref<MapNodeDisplay> current = GetCurrentMapNodeDisplay()) {
        GetScroller().ScrollTo(*current->GetNode().GetRect());
        OnScrollToCurrentMapNode.Trigger(*current);
    }
}

void ChallengerMapDisplay::SmoothScrollToCurrentMapNode() {
    // A second glide would take the place of the one that an unlock is waiting for.
    if (const Ref<MapNodeDisplay> current = GetCurrentMapNodeDisplay(); current && !awaitingUnlock) {
        GetScroller().SmoothScrollTo(*current->GetNode().GetRect());
    }
}

void ChallengerMapDisplay::ScrollAndUnlock(MapNodeDisplay& node) {
    awaitingUnlock = node;
    GetScroller().SmoothScrollTo(*node.GetNode().GetRect()).Then(*this, [this] {
        // Emptied before the unlock is shown, so that smooth scrolling is allowed again from then
        // on. If the map was disabled during the glide, this is already empty and no unlock is
        // shown.
        if (const Ref<MapNodeDisplay> arrived = std::exchange(awaitingUnlock, nullptr)) {
            arrived->ShowUnlock();
        }
    });
}

void ChallengerMapDisplay::WhenEnabled() {
    UpdateFocusedMapNodeDisplay();
    RunAfter(kSettleSeconds, [this] { ScrollToCurrentMapNode(); });
}

Ref<MapNodeDisplay> ChallengerMapDisplay::Neighbour(const MapNodeDisplay& node, int step) {
    const auto& nodes = Nodes();
    const auto place = std::find(nodes.begin(), nodes.end(), &node);
    const auto index = place - nodes.begin() + step;
    // The bounds are checked on the index before the iterator moves. The test for an unknown node
    // is needed too: among 5 nodes, a step of -1 from the end would give index 4, which looks
    // valid.
    return place != nodes.end() && index >= 0 && index < std::ssize(nodes) ? *(place + step) : nullptr;
}

Tamsel::Scroller& ChallengerMapDisplay::GetScroller() const {
    return *GetNode().Find<Tamsel::Scroller>();
}

void SnapToHomeDisplay::Describe(Engine::TypeBuilder<SnapToHomeDisplay>& /*type*/) {}

void SnapToHomeDisplay::OnToggleButton(bool isChanged) {
    const auto map = UIManager::Instance()->FindScreen<ChallengerMapDisplay>();
    // The tab also reports "unchanged" as the switch that its own tap began gets under way.
    if (!isChanged && map && !GetNode().Find<Tamsel::ToggleButtonAnimatable>()->GetPage()->IsBookInTransition()) {
        map->SmoothScrollToCurrentMapNode();
    }
}

// The toggle button must be present beside this component, as it is used unchecked here and on
// each tap.
void SnapToHomeDisplay::WhenStarted() {
    GetNode().Find<Tamsel::ToggleButtonAnimatable>()->AddToggleButtonListener(this);
}
