/*
 * Compares the text each frame with the copy kept from the last change, and on a difference stores
 * the new text before it plays the clip and shows the effect. The copy starts empty, so an empty
 * text sets nothing off at first. The animatable and the effect are each optional.
 */
#include "ui/widgets/ValueChangeAnimate.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"

ULVARO_REGISTER(ValueChangeAnimate);

void ValueChangeAnimate::Describe(Engine::TypeBuilder<ValueChangeAnimate>& type) {
    type.Field("valueChangeAnimation", &ValueChangeAnimate::valueChangeAnimation);
}

void ValueChangeAnimate::WhenCreated() {
    trackText = GetNode().Find<Engine::RichText>();
    animatable = GetNode().Find<Tamsel::Animatable>();
    effect = GetNode().Find<Tamsel::Effect>();
}

void ValueChangeAnimate::EachFrame() {
    if (trackText->GetText() != lValue) {
        lValue = trackText->GetText();
        OnChange();
    }
}

void ValueChangeAnimate::OnChange() {
    if (animatable) {
        animatable->Play(valueChangeAnimation);
    }
    if (effect) {
        effect->Show();
    }
}
