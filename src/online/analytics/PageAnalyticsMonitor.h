#pragma once

#include "ui/framework/Page.h"

/// Reports its page as a screen each time it has finished opening, and times how long it stays fully shown.
class PageAnalyticsMonitor : public Engine::Component,
                             public Tamsel::Page::PageBeginListener,
                             public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<PageAnalyticsMonitor>& type);

    void OnPageBeginStart(Tamsel::Page& /*page*/) override {}
    void OnPageBeginFinish(Tamsel::Page& page) override { Register(page); }
    void OnPageEndStart(Tamsel::Page& page) override;
    void OnPageEndFinish(Tamsel::Page& /*page*/) override {}

    /// The page shown at start-up.
    bool home = false;

private:
    void WhenStarted() override;
    static void Register(Tamsel::Page& page);
};
