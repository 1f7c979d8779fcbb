/*
 * Displays the step at once if the awaited page is already showing, and otherwise listens to the
 * page until its opening has finished.
 */
#include "ui/onboarding/NavigateOnboardStep.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(NavigateOnboardStep);

void NavigateOnboardStep::Describe(Engine::TypeBuilder<NavigateOnboardStep>& type) {
    type.Base<OnboardStep>().Field("awaitingPage", &NavigateOnboardStep::awaitingPage);
}

void NavigateOnboardStep::DisplayStep() {
    if (awaitingPage->IsShowing()) {
        OnDisplayStep();
    } else {
        awaitingPage->AddPageBeginListener(this);
    }
}

void NavigateOnboardStep::OnPageBeginFinish(Tamsel::Page& page) {
    // Stops listening first, so that a later opening of the page does not display the step again.
    page.RemovePageBeginListener(this);
    OnDisplayStep();
}
