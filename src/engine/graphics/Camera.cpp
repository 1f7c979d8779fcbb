/*
 * Fits a view of fixed width and bounded height into the last window size that was set.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>

namespace Engine {

void Camera::SetScreenSize(int width, int height) {
    screenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vec2 Camera::ViewSize() const {
    // A square window of 1000 by 1000 would give 1080, which is raised to 1920.
    return {kWidth, std::clamp(kWidth * screenSize.y / screenSize.x, kShortest, kTallest)};
}

float Camera::PixelsPerWorldUnit() const {
    return kUnitsPerWorldUnit * std::min(screenSize.x / kWidth, screenSize.y / ViewSize().y);
}

Area Camera::WorldArea() const {
    const Vec2 half = ViewSize() / (2 * kUnitsPerWorldUnit);
    return {-half, half};
}

}  // namespace Engine
