/*
 * Listens for the page to finish opening or closing, as `pageTransition` says, and then tries to
 * start the onboarding.
 */
#include "ui/onboarding/PageOnboard.h"

#include "engine/reflection/Reflect.h"
#include "ui/onboarding/OnboardingManager.h"

ULVARO_REGISTER(PageOnboard);

void Describe(Engine::EnumBuilder<PageOnboard::PageTransition>& type) {
    type.Names({"Start", "End"});
}

void PageOnboard::Describe(Engine::TypeBuilder<PageOnboard>& type) {
    type.Base<Onboard>()
        .Field("previousOnboard", &PageOnboard::previousOnboard)
        .Field("page", &PageOnboard::page)
        .Field("pageTransition", &PageOnboard::pageTransition);
}

void PageOnboard::OnInitializeOnboard() {
    if (pageTransition == PageTransition::End) {
        page->AddPageEndListener(this);
    } else {
        page->AddPageBeginListener(this);
    }
}

void PageOnboard::StartIfDue() {
    if (!previousOnboard || onboardingManager->IsAlreadyOnboarded(*previousOnboard)) {
        // The result can be ignored because the listener stays on the page: a start refused while
        // another onboarding shows is tried again at the next transition, and a completed
        // onboarding is refused.
        StartShowingOnboard();
    }
}
