#include "ui/onboarding/OnboardingDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "foundation/core/Pooler.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(OnboardingDisplay);
ULVARO_REGISTER(BlockedTapDisplay);

void OnboardingDisplay::Describe(Engine::TypeBuilder<OnboardingDisplay>& /*type*/) {}

void OnboardingDisplay::WhenCreated() {
    OnboardingManager::Instance()->AddHighlightListener(this);
}

void OnboardingDisplay::OnHighlight(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) {
    if (!highlighter) {
        return;
    }
    OnUnHighlight(target);
    const auto instance = Zezideda::Pooler::Instantiate(*highlighter, GetNode());
    instance->GetNode().SetPosition(target.GetNode().Position());
    instance->GetNode().SetLocalScale(Engine::Vec3::All(1));
    instance->PlayForward();
    highlights.push_back({target, instance});
}

void OnboardingDisplay::OnUnHighlight(Engine::Rect& target) {
    const auto entry = std::ranges::find_if(highlights, [&](const Highlight& each) { return each.target == &target; });
    if (entry == highlights.end()) {
        return;
    }
    const auto instance = entry->instance;
    highlights.erase(entry);
    instance->PlayReverse().Then(*instance, [instance] { Zezideda::Pooler::Destroy(instance->GetNode()); });
}

void OnboardingDisplay::EachLateFrame() {
    for (const auto& [target, instance] : highlights) {
        if (target) {
            instance->GetNode().SetPosition(target->GetNode().Position());
        }
    }
}

void OnboardingDisplay::Beckon() {
    for (const auto& highlight : highlights) {
        for (const auto& animatable : highlight.instance->GetNode().FindAllBelow<Tamsel::Animatable>()) {
            if (animatable != highlight.instance) {
                animatable->Play();
                break;
            }
        }
    }
}

void BlockedTapDisplay::Describe(Engine::TypeBuilder<BlockedTapDisplay>& type) {
    type.Field("sound", &BlockedTapDisplay::sound);
}

void BlockedTapDisplay::OnPointerDown(const Engine::PointerEvent& /*event*/) {
    const auto display = Engine::FindInScene<OnboardingDisplay>();
    if (display && display->IsShowingHighlight()) {
        display->Beckon();
        sound.Play();
    }
}
