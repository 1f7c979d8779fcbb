#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class OnboardingManager;
class OnboardStep;

/// A guided tour that a player takes once: the `OnboardStep`s below it, one after the other. It lies below the
/// `OnboardingManager`, and a subclass decides what starts it.
class Onboard : public Engine::Component {
public:
    enum class ShowOnboardStepResult { Successful, BusyShowingAnotherOnboard, AlreadyCompleted };

    static void Describe(Engine::TypeBuilder<Onboard>& type);

    int OnboardId() const { return onboardId; }
    /// One of the chain waits for those with lower ids; one apart from it may come at any time, and its id only names
    /// it in the save.
    bool IsInChain() const { return inChain; }
    const std::vector<Engine::Ref<OnboardStep>>& Steps() const { return steps; }
    /// Whether a step leaves its own button as the only one of the main book and the popups that works.
    virtual bool DisableOtherButtons() const = 0;
    /// What a tap on one of the buttons that it holds is told; may be empty.
    const std::string& HeldNote() const { return heldNote; }

    void InitializeOnboard() { OnInitializeOnboard(); }
    /// A refused start is not queued: the trigger has to fire again.
    ShowOnboardStepResult StartShowingOnboard();

    /// Empty past the last step, and at a step that is not valid; either ends the onboarding.
    Engine::Ref<OnboardStep> GetNextOnboardStep() const;
    bool HasNextOnboardStep() const { return static_cast<bool>(GetNextOnboardStep()); }
    void ShowNextOnboardStep();
    void IncrementOnboardStep() { ++onboardIndex; }

    /// Completes the current step as a tap on its button would.
    void CompleteCurrentStep();
    /// Moves on without telling the current step.
    void CompleteStep() { OnStepCompleted(); }
    virtual void OnStepCompleted();

protected:
    void WhenCreated() override;
    void WhenStarted() override;

    /// Arms the trigger. Called before the first frame, unless the onboarding is completed.
    virtual void OnInitializeOnboard() = 0;
    virtual void CompleteOnboard();
    /// For a trigger that can fire early: completing an onboarding out of turn would skip all those before it.
    bool IsNextInChain() const;

    Engine::Ref<OnboardingManager> onboardingManager;

private:
    Engine::Ref<OnboardStep> CurrentStep() const;

    int onboardId = 1;
    bool inChain = true;
    std::string heldNote;
    std::vector<Engine::Ref<OnboardStep>> steps;
    std::size_t onboardIndex = 0;
};
