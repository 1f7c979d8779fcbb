/*
 * Gives widgets their colour, area and fades. A fade stores its end colours and start time, and
 * the tint is worked out from the clock whenever it is read.
 */
#include "engine/graphics/Graphic.h"

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"

namespace Engine {

ULVARO_REGISTER(Graphic);

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("material", &Graphic::material).Field("hitTarget", &Graphic::hitTarget);
}

Area Graphic::LocalArea() const {
    const Ref<Rect> rect = GetNode().GetRect();
    return rect ? rect->LocalArea() : Area{};
}

std::uint64_t Graphic::Look() const {
    // The tint of this moment goes in, so a running fade changes the look.
    return Mix(kLookSeed, color, Tint(), material.Get());
}

// `Now()` is read before the old fade is overwritten, which lets the new one start without a jump.
void Graphic::Fade::Start(Color target, float seconds) {
    *this = {Now(), target, Time::UnscaledNow(), seconds};
    Shared<Scene>().NoteFadeUntil(start + length);
}

// A length of 0 gives `to` without dividing by it.
Color Graphic::Fade::Now() const {
    return length > 0 ? Lerp(from, to, static_cast<float>(Time::UnscaledNow() - start) / length) : to;
}

ULVARO_REGISTER(CanvasGroup);

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha).Field("hitTarget", &CanvasGroup::hitTarget);
}

ULVARO_REGISTER(Mask);

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Field("showGraphic", &Mask::showGraphic);
}

}  // namespace Engine
