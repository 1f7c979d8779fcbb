#pragma once

#include "ui/onboarding/Onboard.h"

/// An onboarding that starts when the star box is full for the first time.
class IntroduceStarOnboard : public Onboard {
public:
    static void Describe(Engine::TypeBuilder<IntroduceStarOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override;
    void OnBarFilled();
    /// The box was opened another way than by the button that the hand points at: the hand has nothing left to show.
    void OnBoxOpened();
};
