#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Rect.h"
#include "ui/lists/LayoutUtility.h"

namespace Tamsel {

/// Moves, scales, turns and fades its own rectangle by how far the view around it has been scrolled, as for a backdrop
/// that lags behind. Nothing happens until the first scroll.
class CustomScrollable : public Engine::Component {
public:
    /// Turns the scrolled share into a share of the way from `bottom` to `top`.
    struct Interpolator {
        static void Describe(Engine::TypeBuilder<Interpolator>& type);

        float GetAlpha(float alpha) const { return Engine::Clamp01(interpolation.Evaluate(offset + alpha)); }

        bool enabled = false;
        float offset = 0;
        Engine::Curve interpolation = Engine::Curve::Named("linear");
    };

    struct InterpolatorFloat : Interpolator {
        static void Describe(Engine::TypeBuilder<InterpolatorFloat>& type);

        float Get(float alpha) const { return Engine::Lerp(bottom, top, GetAlpha(alpha)); }

        float bottom = 0;
        float top = 0;
    };

    struct InterpolatorVector3 : Interpolator {
        static void Describe(Engine::TypeBuilder<InterpolatorVector3>& type);

        Engine::Vec3 Get(float alpha) const { return Engine::Lerp(bottom, top, GetAlpha(alpha)); }

        Engine::Vec3 bottom;
        Engine::Vec3 top;
    };

    /// Its ends are angles in degrees.
    struct InterpolatorQuaternion : InterpolatorVector3 {
        static void Describe(Engine::TypeBuilder<InterpolatorQuaternion>& type);

        Engine::Quaternion Get(float alpha) const;
    };

    static void Describe(Engine::TypeBuilder<CustomScrollable>& type);

private:
    void WhenStarted() override;
    void UpdateInterpolation();

    /// Extra range before (x) and after (y) the scrollable length, in units of that length.
    Engine::Vec2 padding;
    InterpolatorVector3 position;
    InterpolatorQuaternion rotation;
    InterpolatorVector3 scale;
    /// Needs a canvas group on the same node.
    InterpolatorFloat alpha;

    Engine::Ref<Engine::ScrollView> scrollView;
};

}  // namespace Tamsel
