#pragma once

#include "engine/scene/Rect.h"
#include "ui/lists/LayoutUtility.h"

namespace Engine {
class LayoutGroup;
}

namespace Tamsel {

/// Keeps the content of the scroll view around it as long as a layout's children need, and can fade and shrink those
/// children as they near the viewport's edges. It measures when it is enabled and when its own node's children change.
class LayoutSizer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LayoutSizer>& type);

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override { update = true; }
    void WhenChildrenChanged() override { update = true; }
    void EachLateFrame() override;

    void UpdateSize();
    void UpdateEdge();
    float GetExtrema(const Engine::Rect& member) const;
    float GetEdgeFactor(const Engine::Rect& member, float distance, Engine::Vec2 range, float power) const;

    float extraSpacing = 0;
    LayoutUtility::Axis axis = LayoutUtility::Axis::Vertical;
    // An effect goes from its range's x, at the edge, to its y, where the gap in world units times its distance is 1.
    bool fadeOnEdge = false;
    float fadeDistance = 1;
    Engine::Vec2 fadeRange{0, 1};
    float fadexPower = 0.5f;
    bool scaleOnEdge = false;
    float scaleDistance = 1;
    Engine::Vec2 scaleRange{0, 1};
    float scalexPower = 0.5f;
    Engine::Ref<Engine::LayoutGroup> layout;

    Engine::Ref<Engine::ScrollView> scrollView;
    bool update = false;
};

}  // namespace Tamsel
