/*
 * Sorts its entries once on loading, and then picks a scale from them whenever the main camera's
 * aspect ratio changes.
 */
#include "ui/widgets/AspectRatioScaler.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Extrema.h"

void AspectRatioScaler::AspectRatioScale::Describe(Engine::TypeBuilder<AspectRatioScale>& type) {
    type.Field("aspectRatio", &AspectRatioScale::aspectRatio).Field("scale", &AspectRatioScale::scale);
}

ULVARO_REGISTER(AspectRatioScaler);

void AspectRatioScaler::Describe(Engine::TypeBuilder<AspectRatioScaler>& type) {
    type.Field("scales", &AspectRatioScaler::scales);
}

void AspectRatioScaler::WhenLoaded() {
    std::ranges::stable_sort(scales, {}, &AspectRatioScale::AspectRatio);
}

void AspectRatioScaler::EachFrame() {
    const float aspect = Engine::Camera::Main().Aspect();
    // The saved ratio starts at 0, so the first frame sets a scale. With entries of 4:3 and 16:9,
    // a screen of 1.5 takes 16:9, and so does one of 2.
    if (aspect != savedAspectRatio && !scales.empty()) {
        GetNode().SetLocalScale(Core::CeilOf(scales, &AspectRatioScale::AspectRatio, aspect).item.scale);
        savedAspectRatio = aspect;
    }
}
