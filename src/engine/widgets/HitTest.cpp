/*
 * Walks the scene from its root and gathers the nodes under a world point, children before their
 * parent and later siblings before earlier ones, so that the front of the list is what lies on
 * top. HitAll gives nothing for a point outside the main camera's area, and HitAt takes the first
 * of its results.
 */
#include "engine/widgets/HitTest.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphic.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

template <class T>
Ref<T> Enabled(const Node& node) {
    const Ref<T> component = node.Find<T>();
    return component && component->IsEnabled() ? component : nullptr;
}

void GatherHits(Node& node, const Affine& toWorld, Vec3 point, std::vector<Ref<Node>>& hits) {
    const Ref<CanvasGroup> group = Enabled<CanvasGroup>(node);
    // Axes that have collapsed or run parallel in the plane leave a map without an inverse, so the
    // whole subtree is passed over.
    const bool isFlat = Cross(toWorld.x, toWorld.y).z == 0;
    if (isFlat || (group && !group->hitTarget)) {
        return;
    }
    const Ref<Graphic> graphic = Enabled<Graphic>(node);
    const Area area = graphic ? graphic->LocalArea() : (node.GetRect() ? node.GetRect()->LocalArea() : Area{});
    // Depth plays no part, and a scale of 0 along it must not flatten the map.
    const Affine inPlane{toWorld.x, toWorld.y, {0, 0, 1}, toWorld.origin};
    const bool isInside = area.Contains(inPlane.Inverse().Point(point).XY());
    // Only a mask cuts off the children here; without one they may stick out of their parent and
    // still be hit.
    if (!isInside && Enabled<Mask>(node)) {
        return;
    }
    for (int i = node.ChildCount() - 1; i >= 0; --i) {
        if (Node& child = node.Child(i); child.IsActive()) {
            GatherHits(child, toWorld * child.LocalToParent(), point, hits);
        }
    }
    if (isInside && graphic && graphic->hitTarget) {
        hits.emplace_back(node);
    }
}

}  // namespace

std::vector<Ref<Node>> HitAll(Vec3 point) {
    std::vector<Ref<Node>> hits;
    if (Camera::Main().WorldArea().Contains(point.XY())) {
        GatherHits(Shared<Scene>().Root(), {}, point, hits);
    }
    return hits;
}

Ref<Node> HitAt(Vec3 point) {
    const std::vector<Ref<Node>> hits = HitAll(point);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace Engine
