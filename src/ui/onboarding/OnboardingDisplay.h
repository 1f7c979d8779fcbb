#pragma once

#include <vector>

#include "ui/onboarding/OnboardingManager.h"

/// Draws the highlights of onboarding steps below its own node, and keeps each over its button. A highlighter is played
/// forward to appear and in reverse to go, so its own clip must not loop.
class OnboardingDisplay : public Engine::Component, public OnboardingManager::HighlightListener {
public:
    static void Describe(Engine::TypeBuilder<OnboardingDisplay>& type);

    void OnHighlight(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) override;
    void OnUnHighlight(Engine::Rect& target) override;

private:
    struct Highlight {
        Engine::Ref<Engine::Rect> target;
        Engine::Ref<Tamsel::Animatable> instance;
    };

    void WhenCreated() override;
    void EachLateFrame() override;

    std::vector<Highlight> highlights;
};
