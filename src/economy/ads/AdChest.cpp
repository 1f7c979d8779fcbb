/*
 * Runs the free chest from tap to prize and back to its cool-down. A tap turns to the loading
 * page, and once that has arrived AdManager is asked for an ad; a completed ad leads, after a
 * short pause, to GachaManager opening the ad box. Two flags, first waitingForAd and then opening,
 * keep UpdateDisplay from changing pages meanwhile, so the code that ends an attempt clears them
 * before calling it. The badge works out its answer afresh from the display's cool-down and
 * AdManager.
 */
#include "economy/ads/AdChest.h"

#include <array>
#include <cstdio>

#include "economy/boxes/GachaManager.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Callback.h"
#include "ui/framework/Page.h"

std::string FormatCountdown(int seconds) {
    const int clamped = std::max(seconds, 0);
    std::array<char, 16> text{};
    // For 90061 seconds, 25 hours wrap to 1, 1501 minutes to 1 and the seconds to 1, which gives
    // "01:01:01". No field passes two digits, so the text and its terminator fit.
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", clamped / 3600 % 24, clamped / 60 % 60, clamped % 60);
    return text.data();
}

ULVARO_REGISTER(AdChestOfferDisplay);

void AdChestOfferDisplay::Describe(Engine::TypeBuilder<AdChestOfferDisplay>& type) {
    type.Field("chestAvailable", &AdChestOfferDisplay::chestAvailable)
        .Field("chestNotAvailable", &AdChestOfferDisplay::chestNotAvailable)
        .Field("chestCounter", &AdChestOfferDisplay::chestCounter)
        .Field("adLoading", &AdChestOfferDisplay::adLoading)
        .Field("counterText", &AdChestOfferDisplay::counterText)
        .Field("displayBoxSource", &AdChestOfferDisplay::displayBoxSource)
        .Field("boxImage", &AdChestOfferDisplay::boxImage)
        .Field("counterFills", &AdChestOfferDisplay::counterFills)
        .Method("OnTapOpenAdChest", &AdChestOfferDisplay::OnTapOpenAdChest);
}

void AdChestOfferDisplay::WhenCreated() {
    counter = &TimeManager::Instance()->GetCounter(kCounterName);
}

void AdChestOfferDisplay::WhenStarted() {
    Counter().AddCounterListener(this);
}

void AdChestOfferDisplay::WhenEnabled() {
    // It hears every ad's news, to show when one is ready, but is paid only for the ad it asked for.
    if (const auto ads = AdManager::Instance()) {
        ads->AddAdListener(this);
    }
    UpdateDisplay();
}

void AdChestOfferDisplay::WhenDisabled() {
    // Left before the ad was asked for: the tap is forgotten, and the chest shows what it can do when it is back.
    if (waitingForAd && !adAsked) {
        waitingForAd = false;
    }
    // Once an ad has been asked for, the subscription outlives the disabling, so that the ad's end
    // still reaches the chest; otherwise waitingForAd would stay set and block later taps.
    if (!waitingForAd) {
        if (const auto ads = AdManager::Instance()) {
            ads->RemoveAdListener(this);
        }
    }
}

void AdChestOfferDisplay::WhenDestroyed() {
    if (const auto ads = AdManager::Instance()) {
        ads->RemoveAdListener(this);
    }
}

TimeManager::Counter& AdChestOfferDisplay::Counter() {
    // IsOnCooldown is public and may be called before WhenCreated has run, so the counter is
    // looked up here too.
    if (!counter) {
        counter = &TimeManager::Instance()->GetCounter(kCounterName);
    }
    return *counter;
}

bool AdChestOfferDisplay::IsOnCooldown() {
    return !Counter().IsCompleted();
}

void AdChestOfferDisplay::UpdateDisplay() {
    if (waitingForAd || opening) {
        return;
    }
    const auto ads = AdManager::Instance();
    // The cool-down comes first: while it runs, the countdown page shows even if an ad is ready.
    Tamsel::Page& page = IsOnCooldown()                  ? *chestCounter
                         : (ads && ads->IsAdAvailable()) ? *chestAvailable
                                                         : *chestNotAvailable;
    if (!page.IsShowing() && page.VisibleGoTo() == Tamsel::Callback::Null) {
        // The pages are still changing; the last word comes when they are done.
        RunAfter(kRetrySeconds, [this] { UpdateDisplay(); });
    }
    // OpenAdChest hides this picture while the box opens; here it comes back.
    boxImage->SetEnabled(true);
    UpdateCounter();
}

void AdChestOfferDisplay::UpdateCounter() {
    const int remaining = Counter().RemainingTime();
    counterText->SetText(FormatCountdown(remaining));
    const auto ads = AdManager::Instance();
    const double cooldown = ads ? ads->AdChestCooldownTime() : 1;
    for (const auto& fill : counterFills) {
        // With a cool-down of 3600 seconds and 900 remaining, the fill is 0.75. The cool-down is a
        // double, so the division keeps its fraction, and it is at least 1.
        fill->SetFillAmount(static_cast<float>(1 - remaining / cooldown));
    }
}

void AdChestOfferDisplay::OpenAdBox() {
    const auto ads = AdManager::Instance();
    if (waitingForAd || opening || !ads || !ads->IsAdAvailable() || IsOnCooldown()) {
        return;
    }
    ShowAd();
}

void AdChestOfferDisplay::ShowAd() {
    waitingForAd = true;
    Tamsel::Callback arrived = adLoading->VisibleGoTo();
    // Null means that the page gave no turn to wait for, so it is set directly and the request
    // below still goes ahead.
    if (arrived == Tamsel::Callback::Null) {
        adLoading->Set();
        arrived = Tamsel::Callback::Instant;
    }
    arrived.Then(*this, [this] {
        const auto ads = AdManager::Instance();
        // The display may have been disabled while the page was turning, which cancels the tap.
        if (!waitingForAd || adAsked || !ads) {
            return;
        }
        ads->AddAdListener(this);
        // Set before the request, because an answer arriving within ShowAd clears both flags. Set
        // afterwards, it would stay true and stop the next tap from asking.
        adAsked = true;
        // False means that no service had an ad, so no listener call will follow and the attempt
        // has to end here.
        if (!ads->ShowAd(std::string(kAdSource))) {
            AdEndedUnpaid();
        }
    });
}

void AdChestOfferDisplay::AdEndedUnpaid() {
    if (!waitingForAd) {
        return;
    }
    waitingForAd = adAsked = false;
    UpdateDisplay();
}

void AdChestOfferDisplay::OnAdCompleted() {
    if (!waitingForAd) {
        return;
    }
    waitingForAd = adAsked = false;
    // Takes over from waitingForAd within the same call, so that ad news during the half-second
    // pause cannot change the page.
    opening = true;
    chestAvailable->VisibleGoTo();
    RunAfter(0.5f, [this] { OpenAdChest(); });
}

void AdChestOfferDisplay::OpenAdChest() {
    const auto gacha = GachaManager::Instance();
    Engine::Log::Info("[Ads] The ad chest opens");
    boxImage->SetEnabled(false);
    // Counted from the opening too, so that a game closed while the box opens still waits for the next chest.
    Counter().StartCounter(AdManager::Instance()->AdChestCooldownTime());
    // Clears an earlier subscription first, so that one completion is handled once.
    gacha->OnOpenGachaBoxComplete.RemoveAll(*this);
    gacha->OnOpenGachaBoxComplete.Add(*this, [this] { OnOpenGachaBoxComplete(); });
    gacha->OpenBox(*gacha->adBox, this);
}

void AdChestOfferDisplay::OnOpenGachaBoxComplete() {
    GachaManager::Instance()->OnOpenGachaBoxComplete.RemoveAll(*this);
    // UpdateDisplay returns early while this is set. The counter restarts before that call too, so
    // the countdown page is the one chosen, with the full cool-down counted from the end of the
    // opening.
    opening = false;
    Counter().StartCounter(AdManager::Instance()->AdChestCooldownTime());
    UpdateDisplay();
}

void AdChestOfferDisplay::OnCounterUpdate(int /*time*/) {
    UpdateCounter();
}

void AdChestOfferDisplay::OnCounterFinished() {
    UpdateDisplay();
    TriggerCooldownCompleteListeners();
}

ULVARO_REGISTER(AdDiscoverer);

void AdDiscoverer::Describe(Engine::TypeBuilder<AdDiscoverer>& type) {
    type.Base<Discoverer>().Field("adChestOfferDisplay", &AdDiscoverer::adChestOfferDisplay);
}

void AdDiscoverer::WhenCreated() {
    if (const auto ads = AdManager::Instance()) {
        ads->AddAdListener(this);
    }
    if (const auto gacha = GachaManager::Instance()) {
        gacha->OnOpenGachaBox.Add(*this, [this](const GachaBox& box, const std::vector<RarePrize>& /*prizes*/) {
            // Boxes are told apart by address; the opening of another box leaves this badge alone.
            if (&box == GachaManager::Instance()->adBox.Get()) {
                RefreshSoon();
            }
        });
        gacha->OnOpenGachaBoxComplete.Add(*this, [this] { RefreshSoon(); });
    }
    if (adChestOfferDisplay) {
        adChestOfferDisplay->AddCooldownCompleteListener(this);
    }
}

bool AdDiscoverer::HasUndiscovered() const {
    const auto ads = AdManager::Instance();
    return adChestOfferDisplay && !adChestOfferDisplay->IsOnCooldown() && ads && ads->IsAdAvailable();
}

void AdDiscoverer::RefreshSoon() {
    // The display and the badge both hear the box's completion. The delay lets the display restart
    // its cool-down before the badge asks about it.
    RunAfter(kRefreshDelay, Refresher());
}
