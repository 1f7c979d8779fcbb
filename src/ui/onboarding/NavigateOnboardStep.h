#pragma once

#include "ui/framework/Page.h"
#include "ui/onboarding/OnboardStep.h"

/// A step that holds back until its page is showing.
class NavigateOnboardStep : public OnboardStep, public Tamsel::Page::PageBeginListener {
public:
    static void Describe(Engine::TypeBuilder<NavigateOnboardStep>& type);

    void DisplayStep() override;
    void OnPageBeginStart(Tamsel::Page& /*page*/) override {}
    void OnPageBeginFinish(Tamsel::Page& page) override;

private:
    Engine::Ref<Tamsel::Page> awaitingPage;
};
