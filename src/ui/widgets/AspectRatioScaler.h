#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

/// Scales its node to suit the shape of the screen. It takes the narrowest entry that is at least as wide as the
/// screen, or else the widest.
class AspectRatioScaler : public Engine::Component {
public:
    struct AspectRatioScale {
        static void Describe(Engine::TypeBuilder<AspectRatioScale>& type);

        float AspectRatio() const { return aspectRatio.y == 0 ? 0 : aspectRatio.x / aspectRatio.y; }

        /// Width and height.
        Engine::Vec2 aspectRatio;
        Engine::Vec3 scale{1, 1, 1};
    };

    static void Describe(Engine::TypeBuilder<AspectRatioScaler>& type);

private:
    void WhenLoaded() override;
    void EachFrame() override;

    std::vector<AspectRatioScale> scales;

    float savedAspectRatio = 0;
};
