#pragma once

#include "ui/framework/Page.h"
#include "ui/onboarding/Onboard.h"

/// An onboarding that starts when a page has come or gone, once the onboarding before it, if it names one, is
/// completed.
class PageOnboard : public Onboard, public Tamsel::Page::PageBeginListener, public Tamsel::Page::PageEndListener {
public:
    enum class PageTransition { Start, End };

    static void Describe(Engine::TypeBuilder<PageOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

    void OnPageBeginStart(Tamsel::Page& /*page*/) override {}
    void OnPageBeginFinish(Tamsel::Page& /*page*/) override { StartIfDue(); }
    void OnPageEndStart(Tamsel::Page& /*page*/) override {}
    void OnPageEndFinish(Tamsel::Page& /*page*/) override { StartIfDue(); }

private:
    void OnInitializeOnboard() override;
    void StartIfDue();

    Engine::Ref<Onboard> previousOnboard;
    Engine::Ref<Tamsel::Page> page;
    PageTransition pageTransition = PageTransition::Start;
};

void Describe(Engine::EnumBuilder<PageOnboard::PageTransition>& type);
