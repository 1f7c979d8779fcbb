/*
 * Runs the steps found below the node, one at a time. `StartShowingOnboard` claims the manager's
 * single showing slot and displays the first step; a completed step comes back through
 * `OnStepCompleted`, which advances `onboardIndex` and displays the next. When no valid step is
 * left, `CompleteOnboard` records the progress and frees the slot.
 */
#include "ui/onboarding/Onboard.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/localization/TranslateField.h"
#include "ui/onboarding/OnboardStep.h"
#include "ui/onboarding/OnboardingManager.h"
#include "ui/onboarding/OnboardingServices.h"

void Onboard::Describe(Engine::TypeBuilder<Onboard>& type) {
    type.Field("onboardId", &Onboard::onboardId)
        .Field("inChain", &Onboard::inChain)
        .Field("heldNote", &Onboard::heldNote, Redadaz::TranslateField{});
}

void Onboard::WhenCreated() {
    steps = GetNode().FindAllBelow<OnboardStep>();
    onboardingManager = Core::GetComponentInParents<OnboardingManager>(*this);
}

void Onboard::WhenStarted() {
    if (!onboardingManager->IsAlreadyOnboarded(*this)) {
        OnInitializeOnboard();
    }
}

Onboard::ShowOnboardStepResult Onboard::StartShowingOnboard() {
    // Asked before completion, so a completed onboarding that is started while another shows gets
    // `BusyShowingAnotherOnboard`, not `AlreadyCompleted`.
    if (onboardingManager->IsShowingOnboard()) {
        return ShowOnboardStepResult::BusyShowingAnotherOnboard;
    }
    if (onboardingManager->IsAlreadyOnboarded(*this)) {
        return ShowOnboardStepResult::AlreadyCompleted;
    }
    // The slot is claimed before the first step is shown: without a valid step,
    // `ShowNextOnboardStep` completes the onboarding right away and clears the slot, and a later
    // claim would leave it taken.
    onboardingManager->SetShowingOnboard(this);
    if (auto* analytics = Engine::Provided<OnboardingAnalytics>()) {
        analytics->RegisterOnboardStarted(*this);
    }
    ShowNextOnboardStep();
    return ShowOnboardStepResult::Successful;
}

Engine::Ref<OnboardStep> Onboard::CurrentStep() const {
    // After the last step the index equals the size, such as 3 with three steps, and the result is
    // empty.
    return onboardIndex < steps.size() ? steps[onboardIndex] : nullptr;
}

Engine::Ref<OnboardStep> Onboard::GetNextOnboardStep() const {
    const auto step = CurrentStep();
    return step && step->IsValidOnboardStep() ? step : nullptr;
}

void Onboard::ShowNextOnboardStep() {
    if (const auto step = GetNextOnboardStep()) {
        step->DisplayStep();
    } else {
        CompleteOnboard();
    }
}

void Onboard::CompleteCurrentStep() {
    if (const auto step = CurrentStep()) {
        step->CompleteStep();
    }
}

void Onboard::OnStepCompleted() {
    IncrementOnboardStep();
    ShowNextOnboardStep();
}

bool Onboard::IsNextInChain() const {
    if (!inChain) {
        return !onboardingManager->IsAlreadyOnboarded(*this);
    }
    // With 3 as the highest completed id, id 4 is next: 3 is done and 4 is not. Id 5 has to wait,
    // because 4 is not done.
    return onboardingManager->IsAlreadyOnboarded(onboardId - 1) && !onboardingManager->IsAlreadyOnboarded(onboardId);
}

void Onboard::CompleteOnboard() {
    // The manager passes a chain id on without comparing it with the saved one, so finishing id 2
    // when 5 is already saved would hand over 2 as the highest.
    if (!onboardingManager->IsAlreadyOnboarded(*this)) {
        onboardingManager->CompleteOnboarding(*this);
    }
    onboardingManager->ClearShowingOnboard();
    if (auto* analytics = Engine::Provided<OnboardingAnalytics>()) {
        analytics->RegisterOnboardCompleted(*this);
    }
}
