#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"

namespace Engine {
class Rect;
}
class BezierCurve;

/// Marks a node that a `PathAlignDisplayManager` above it places.
class PathAlignDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PathAlignDisplay>& type);

    /// The space before the display (x) and after it (y), in the curve's units of length.
    Engine::Vec2 padding;
};

/// Lays displays out one after another along a curve. It works when its content is loaded, and only if that asks for
/// it; afterwards the displays stay where they are. Those that do not fit gather at the curve's end.
class PathAlignDisplayManager : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<PathAlignDisplayManager>& type);

    /// Finds the displays and samples the curve.
    void UpdatePathAlignDisplays();
    void GenerateEvenCurve();
    /// Places the displays.
    void UpdateDisplay();
    /// The world point at this fraction of the distance along the samples.
    Engine::Vec3 GetEvenPointAt(float ratio) const;
    /// Shrinks the rectangles of the displays' parents around their children, and moves nothing on the screen.
    void TrimParents();

private:
    struct EvenCurvePoint {
        Engine::Vec3 point;
        /// The distance from the first sample and to the next, as fractions of the whole.
        float ratio = 0;
        float range = 0;
    };

    void WhenLoaded() override;

    void TrimParent(Engine::Rect& parent);

    float spacing = 0;
    int curveEveningResolution = 1000;
    Engine::Ref<BezierCurve> curve;
    Engine::Ref<Engine::Rect> pathAlignParent;
    std::vector<Engine::Ref<PathAlignDisplay>> pathAlignDisplays;
    bool recalculatePath = false;
    bool trimParents = false;

    std::vector<EvenCurvePoint> curvePoints;
};
