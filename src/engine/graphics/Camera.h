#pragma once

#include <map>
#include <string>

#include "engine/base/Shared.h"
#include "engine/math/Area.h"

namespace Engine {

inline constexpr float kUnitsPerWorldUnit = 100;

/// The one orthographic view of the world, centred on its origin. The game is 1080 UI units wide and from 9:16 to 9:21
/// in shape; in a window of another shape it is centred. Screen points are in pixels from the window's lower left.
class Camera {
public:
    static constexpr float kWidth = 1080;
    static constexpr float kShortest = 1920;
    static constexpr float kTallest = 2520;

    static Camera& Main() { return Shared<Camera>(); }

    Vec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(int width, int height);

    /// The size of the view in UI units.
    Vec2 ViewSize() const;
    /// Width over height.
    float Aspect() const { return kWidth / ViewSize().y; }
    float PixelsPerWorldUnit() const;
    /// The part of the world that is shown.
    Area WorldArea() const;

    Vec2 WorldToScreen(Vec3 point) const { return point.XY() * PixelsPerWorldUnit() + screenSize / 2; }
    Vec3 ScreenToWorld(Vec2 point) const { return Vec3::Of((point - screenSize / 2) / PixelsPerWorldUnit()); }

    /// Numbers that any material may read, by name.
    std::map<std::string, float, std::less<>> shaderValues;

private:
    Vec2 screenSize{540, 960};
};

}  // namespace Engine
