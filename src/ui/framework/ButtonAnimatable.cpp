/*
 * Plays a clip and a sound when the button on the same node is clicked, after the click has passed
 * the status check and then a handler that may claim it.
 */
#include "ui/framework/ButtonAnimatable.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "ui/framework/Animatable.h"

namespace Tamsel {

ULVARO_REGISTER(ButtonAnimatable);

void Describe(Engine::EnumBuilder<ButtonAnimatable::Status>& type) {
    type.Value("Normal", ButtonAnimatable::Status::Normal).Value("Disabled", ButtonAnimatable::Status::Disabled);
}

void ButtonAnimatable::Describe(Engine::TypeBuilder<ButtonAnimatable>& type) {
    type.Base<TamselComponent>()
        .Field("status", &ButtonAnimatable::status)
        .Field("statusProvider", &ButtonAnimatable::statusProvider)
        .Field("buttonAnimation", &ButtonAnimatable::buttonAnimation)
        .Field("sound", &ButtonAnimatable::sound);
}

void ButtonAnimatable::PlayButtonAnimation() {
    if (!IsStatusPlayable()) {
        return;
    }
    if (const auto handler = GetNode().Find<Handler>(); handler && handler->OnPlayButtonAnimation(*this)) {
        return;
    }
    // A button that only sounds gets no player of clips.
    if (buttonAnimation) {
        Animatable::On(GetNode()).Play(buttonAnimation);
    }
    sound.Play();
}

void ButtonAnimatable::PlayAnimation() {
    Animatable::On(GetNode()).Play(buttonAnimation);
}

void ButtonAnimatable::WhenCreated() {
    // The node must carry a button by the time this runs.
    GetNode().Find<Engine::Button>()->clicked.Add(*this, [this] { PlayButtonAnimation(); });
    // Content may name any neighbour of the provider. The reference is exchanged for the provider
    // itself once, because `IsStatusPlayable` casts it without searching the node.
    if (statusProvider && !statusProvider.As<StatusProvider>()) {
        statusProvider = statusProvider->GetNode().Find<StatusProvider>().As<Component>();
    }
}

bool ButtonAnimatable::IsStatusPlayable() const {
    const auto provider = statusProvider.As<StatusProvider>();
    // A lone component plays whatever its status. With two or more on the node, a missing provider
    // means that none of them plays.
    return GetNode().FindAll<ButtonAnimatable>().size() < 2 || (provider && provider->GetStatus() == status);
}

}  // namespace Tamsel
