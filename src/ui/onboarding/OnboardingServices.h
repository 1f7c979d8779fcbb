#pragma once

class Onboard;
class OnboardStep;

/// Where the player's place in the chain of onboardings is kept. It must be provided before any onboarding starts up.
class OnboardingProgress {
public:
    virtual ~OnboardingProgress() = default;
    /// The highest id that was completed.
    virtual int CompletedOnboards() const = 0;
    virtual void SetCompletedOnboards(int onboardId) = 0;
    /// Onboardings apart from the chain, each completed on its own.
    virtual bool IsCompletedApart(int onboardId) const = 0;
    virtual void CompleteApart(int onboardId) = 0;
};

/// Hears how far players get, if it is provided.
class OnboardingAnalytics {
public:
    virtual ~OnboardingAnalytics() = default;
    virtual void RegisterOnboardStarted(const Onboard& onboard) = 0;
    /// Despite its name, this is told when the step is shown.
    virtual void RegisterOnboardStepCompleted(const OnboardStep& step) = 0;
    virtual void RegisterOnboardCompleted(const Onboard& onboard) = 0;
};
