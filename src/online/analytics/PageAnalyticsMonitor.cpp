/*
 * Subscribes to the page on the same node and forwards its opening and closing to the reports.
 */
#include "online/analytics/PageAnalyticsMonitor.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "online/analytics/Analytics.h"
#include "online/analytics/AnalyticsV2.h"

ULVARO_REGISTER(PageAnalyticsMonitor);

void PageAnalyticsMonitor::Describe(Engine::TypeBuilder<PageAnalyticsMonitor>& type) {
    type.Field("home", &PageAnalyticsMonitor::home);
}

void PageAnalyticsMonitor::WhenStarted() {
    const auto page = GetNode().Find<Tamsel::Page>();
    // Thrown before either listener is added, so a misplaced monitor subscribes to nothing.
    if (!page) {
        throw std::logic_error("A page monitor must sit beside a page");
    }
    page->AddPageBeginListener(this);
    page->AddPageEndListener(this);
    // The start-up page is reported here directly, without waiting for an opening to finish.
    if (home) {
        Register(*page);
    }
}

void PageAnalyticsMonitor::OnPageEndStart(Tamsel::Page& page) {
    Analytics::RegisterPageClosed(page);
}

void PageAnalyticsMonitor::Register(Tamsel::Page& page) {
    Analytics::RegisterPageOpened(page);
    AnalyticsV2::RegisterScreenViewed(page);
}
