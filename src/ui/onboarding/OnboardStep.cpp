/*
 * `OnDisplayStep` highlights the target's button, turns the other buttons off if the onboarding
 * wants that, and goes to the page to activate. A tap on the highlighted button, or a call from
 * code, leads to `CompleteStep`, which takes these changes back and then hands control to the
 * onboarding. `highlighted` and `disabledButtons` remember what was changed between the two.
 */
#include "ui/onboarding/OnboardStep.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Button.h"
#include "foundation/core/SceneHelpers.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/DismissLock.h"
#include "ui/onboarding/Onboard.h"
#include "ui/onboarding/OnboardingManager.h"
#include "ui/onboarding/OnboardingServices.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(OnboardStep);

void OnboardStep::Describe(Engine::TypeBuilder<OnboardStep>& type) {
    type.Field("highlightTarget", &OnboardStep::highlightTarget)
        .Field("hightlighter", &OnboardStep::hightlighter)
        .Field("activatePage", &OnboardStep::activatePage)
        .Field("deactivatePage", &OnboardStep::deactivatePage);
}

void OnboardStep::WhenCreated() {
    onboard = Core::GetComponentInParents<Onboard>(*this);
}

int OnboardStep::GetIndex() const {
    const auto& steps = onboard->Steps();
    // A step that is not in the list gets the number of steps as its index.
    return static_cast<int>(std::find(steps.begin(), steps.end(), this) - steps.begin());
}

Engine::Ref<Engine::Button> OnboardStep::GetButton(Engine::Rect& target) const {
    return target.GetNode().FindBelow<Engine::Button>();
}

void OnboardStep::OnDisplayStep() {
    if (highlightTarget) {
        // Has to come first, because `DisableButtons` spares the button that `highlighted` holds.
        Highlight();
        DisableButtons();
    }
    if (activatePage) {
        activatePage->GoTo();
    }
    if (auto* analytics = Engine::Provided<OnboardingAnalytics>()) {
        analytics->RegisterOnboardStepCompleted(*this);
    }
}

void OnboardStep::CompleteStep() {
    UnHighlight();
    EnableButtons();
    if (deactivatePage) {
        deactivatePage->GoTo();
    }
    // Comes last, because it may display the next step at once. That step skips buttons that are
    // already off, so turning this step's buttons on afterwards would leave them working during
    // the next one.
    onboard->OnStepCompleted();
}

void OnboardStep::Highlight() {
    highlighted = GetButton(*highlightTarget);
    OnboardingManager::Instance()->TriggerHighlightListeners(*highlighted->GetNode().GetRect(), hightlighter);
    highlighted->clicked.Add(*this, [this] { CompleteStep(); });
}

void OnboardStep::UnHighlight() {
    // Emptying the member makes a second call do nothing, and a step that highlighted nothing
    // passes through here unharmed.
    if (const auto button = std::exchange(highlighted, nullptr)) {
        OnboardingManager::Instance()->TriggerUnHighlightListeners(*button->GetNode().GetRect());
        button->clicked.RemoveAll(*this);
    }
}

void OnboardStep::DisableButtons() {
    if (!onboard->DisableOtherButtons()) {
        return;
    }
    auto buttons = UIManager::Instance()->GameUI().GetNode().FindAllBelow<Engine::Button>();
    std::ranges::copy(UIManager::Instance()->FindActivePopups<Engine::Button>(), std::back_inserter(buttons));
    for (const auto& button : buttons) {
        // A button that was already off is not recorded, so `EnableButtons` will not turn on what
        // something else had disabled. For the same reason, a button that both searches find is
        // recorded once.
        if (button != highlighted && button->IsEnabled()) {
            button->SetEnabled(false);
            disabledButtons.push_back(button);
        }
    }
    // The one button left may lie in a popup, and closing that would strand the player.
    Tamsel::DismissLock::Hold(*this);
}

void OnboardStep::EnableButtons() {
    // Also reached by steps that took no lock, since `DisableButtons` may have returned early or
    // not been called.
    Tamsel::DismissLock::Release(*this);
    for (const auto& button : std::exchange(disabledButtons, {})) {
        if (button) {
            button->SetEnabled(true);
        }
    }
}
