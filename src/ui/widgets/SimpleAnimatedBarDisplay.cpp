/*
 * Shows and hides a bar with a single animation that runs from shown to hidden, so showing plays
 * it backwards.
 */
#include "ui/widgets/SimpleAnimatedBarDisplay.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(SimpleAnimatedBarDisplay);

void SimpleAnimatedBarDisplay::Describe(Engine::TypeBuilder<SimpleAnimatedBarDisplay>& type) {
    type.Field("animatable", &SimpleAnimatedBarDisplay::animatable);
}

// Jumps to the frame on which `OnShowAnimated` ends; `OnHide` does the same for `OnHideAnimated`.
void SimpleAnimatedBarDisplay::OnShow() {
    animatable->SetFirstFrame();
}

Tamsel::Callback SimpleAnimatedBarDisplay::OnShowAnimated() {
    return animatable->PlayReverse();
}

void SimpleAnimatedBarDisplay::OnHide() {
    animatable->SetLastFrame();
}

Tamsel::Callback SimpleAnimatedBarDisplay::OnHideAnimated() {
    return animatable->PlayForward();
}
