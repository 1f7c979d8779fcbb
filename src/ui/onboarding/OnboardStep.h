#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Rect;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class Page;
}  // namespace Tamsel
class Onboard;

/// One step of the `Onboard` above it: it highlights a button and waits for its tap. A step without a target waits to
/// be completed from code.
class OnboardStep : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<OnboardStep>& type);

    /// Its place among the onboarding's steps.
    int GetIndex() const;

    virtual bool IsValidOnboardStep() const { return true; }
    /// The step's turn has come. An override may wait for something before it calls `OnDisplayStep`.
    virtual void DisplayStep() { OnDisplayStep(); }
    void CompleteStep();

protected:
    void WhenCreated() override;

    /// The button to highlight: by default the first active one at or below the target.
    virtual Engine::Ref<Engine::Button> GetButton(Engine::Rect& target) const;
    void OnDisplayStep();

    Engine::Ref<Engine::Rect> highlightTarget;

private:
    void Highlight();
    void UnHighlight();
    void DisableButtons();
    void EnableButtons();

    /// The template of what is drawn over the button.
    Engine::Ref<Tamsel::Animatable> hightlighter;
    /// Gone to when the step is displayed, and when it is completed.
    Engine::Ref<Tamsel::Page> activatePage;
    Engine::Ref<Tamsel::Page> deactivatePage;

    Engine::Ref<Onboard> onboard;
    /// Remembered, because the tap itself may hide the button before the step hears of it.
    Engine::Ref<Engine::Button> highlighted;
    std::vector<Engine::Ref<Engine::Button>> disabledButtons;
};
