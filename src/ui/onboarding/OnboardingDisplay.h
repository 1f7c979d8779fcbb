#pragma once

#include <vector>

#include "engine/scene/Routine.h"
#include "engine/widgets/Pointer.h"
#include "foundation/audio/Noise.h"
#include "ui/onboarding/OnboardingManager.h"

namespace Engine {
class RichText;
}

/// Draws the highlights of onboarding steps below its own node, and keeps each over its button. A highlighter is played
/// forward to appear and in reverse to go, so its own clip must not loop.
class OnboardingDisplay : public Engine::Component, public OnboardingManager::HighlightListener {
public:
    static void Describe(Engine::TypeBuilder<OnboardingDisplay>& type);

    void OnHighlight(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) override;
    void OnUnHighlight(Engine::Rect& target) override;
    /// Draws the eye to the highlights again: each plays the first clip below its own.
    void Beckon();
    bool IsShowingHighlight() const { return !highlights.empty(); }

private:
    struct Highlight {
        Engine::Ref<Engine::Rect> target;
        Engine::Ref<Tamsel::Animatable> instance;
    };

    void WhenCreated() override;
    void EachLateFrame() override;

    std::vector<Highlight> highlights;
};

/// Answers a tap that no button takes while a highlight is shown, as on the buttons that an onboarding has turned off,
/// so that it does not go unheard: the highlights beckon again, with a soft refusal. It lies at the root of what can be
/// touched, where taps that nothing else takes arrive.
class BlockedTapDisplay : public Engine::Component, public Engine::PressHandler {
public:
    static void Describe(Engine::TypeBuilder<BlockedTapDisplay>& type);

    void OnPointerDown(const Engine::PointerEvent& event) override;

private:
    /// Says why, in the words of the onboarding that holds the buttons, when it has some.
    void ShowNote(const Engine::PointerEvent& event);

    Brumo::Noise sound;
    /// A bubble, with its text, that the onboarding's note shows in for a while.
    Engine::Ref<Engine::Node> note;
    Engine::Ref<Engine::RichText> noteText;
    float noteSeconds = 2.5f;
    Engine::RoutineHandle hiding;
};
