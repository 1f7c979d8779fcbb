/*
 * Colours one part of a sign, but fades all images below its node together.
 */
#include "match/board/SlotSign.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {
constexpr float kFadeTime = 0.5f;
}

ULVARO_REGISTER(SlotSign);

void SlotSign::Describe(Engine::TypeBuilder<SlotSign>& type) {
    type.Field("tinted", &SlotSign::tinted);
}

void SlotSign::AssignColor(Engine::Color color) const {
    tinted->color = color;
    // Comes after the colour, whose own alpha could otherwise show.
    Fade(0, 0);
}

void SlotSign::Show() const {
    Fade(1, kFadeTime);
}

void SlotSign::Hide() const {
    Fade(0, kFadeTime);
    // The delay equals the fade, so the sign is clear before it goes.
    Engine::Destroy(GetNode(), kFadeTime);
}

void SlotSign::Fade(float alpha, float seconds) const {
    for (const auto& image : GetNode().FindAllBelow<Engine::Image>()) {
        image->FadeAlpha(alpha, seconds);
    }
}
