/*
 * Passes ad events from the platform's rewarded videos to the listeners of an ad service, with the
 * ad manager among them. Initialize has to come before Start, because OnStart reads the manager
 * that Initialize stores. From then on the video service calls the OnAds methods, and these fire
 * the matching triggers. An identifier held from the start of an ad to its end ties the reports of
 * one showing together.
 */
#include "economy/ads/AdService.h"

#include "economy/ads/AdManager.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "foundation/core/RandomChoice.h"

void AdService::Initialize(AdManager& manager) {
    // Set before OnInitialize runs, so that a service's own set-up can already use the manager.
    adManager = &manager;
    AddAdEventListener(&manager);
    OnInitialize();
}

void AdService::TriggerAdInitiatedListeners(const std::string& id) {
    adEventListeners.Trigger([&](AdEventListener& listener) { listener.OnAdInitiated(*this, id); });
}

void AdService::TriggerAdCompleteListeners(const std::string& id) {
    adEventListeners.Trigger([&](AdEventListener& listener) { listener.OnAdComplete(*this, id); });
}

void AdService::TriggerAdSkippedListeners(const std::string& id) {
    adEventListeners.Trigger([&](AdEventListener& listener) { listener.OnAdSkipped(*this, id); });
}

void AdService::TriggerAdFailedListeners() {
    adEventListeners.Trigger([&](AdEventListener& listener) { listener.OnAdFailed(*this); });
}

void AdService::TriggerAdAvailableListeners() {
    adEventListeners.Trigger([&](AdEventListener& listener) { listener.OnAdAvailable(*this); });
}

namespace {

Engine::RewardedVideoService* Videos() {
    return Engine::Provided<Engine::RewardedVideoService>();
}

}  // namespace

void VideoAdService::OnStart() {
    if (AdManager::ShouldShowAd()) {
        // The game ids are read when the delayed call runs, not when it is scheduled.
        adManager->RunAfter(1, Engine::TiedTo(*this, [this] {
                                if (auto* videos = Videos()) {
                                    // The desktop plays the part of a phone of the first kind, or no ad would load.
                                    const auto& device = Engine::Shared<Engine::Device>();
                                    videos->Initialize(device.platform == Engine::PlatformKind::IOS
                                                           ? adManager->IPhoneGameId()
                                                           : adManager->AndroidGameId());
                                }
                            }));
    }
    // Listening begins at once, outside the delay, so the listener is in place before the videos
    // are initialized.
    if (auto* videos = Videos()) {
        videos->SetListener(this);
    }
}

bool VideoAdService::IsAdAvailable() const {
    if (Engine::Shared<Engine::Device>().isDevelopmentRun) {
        return true;
    }
    const auto* videos = Videos();
    return videos != nullptr && videos->IsReady(std::string(RewardedVideo));
}

void VideoAdService::OnShowAd() {
    if (auto* videos = Videos()) {
        videos->Show(std::string(RewardedVideo));
    }
}

std::string VideoAdService::AdId() const {
    // An id reads "RewardedVideo_rewardedVideo-" followed by the 15 random characters of this
    // showing.
    return Engine::Format("{}_{}-{}", ServiceName(), RewardedVideo, showingAdIdentifier);
}

void VideoAdService::OnAdsReady(const std::string& /*placement*/) {
    TriggerAdAvailableListeners();
}

void VideoAdService::OnAdsDidStart(const std::string& /*placement*/) {
    // Drawn before AdId is called, which builds the id from it.
    showingAdIdentifier = Core::RandomString(static_cast<int>(kIdentifierLength));
    TriggerAdInitiatedListeners(AdId());
}

void VideoAdService::OnAdsDidFinish(const std::string& /*placement*/, Engine::VideoShowResult result) {
    // Built before the identifier is cleared; afterwards the id would end at its hyphen and match
    // no started ad.
    const std::string id = AdId();
    showingAdIdentifier.clear();
    // A skipped video still counts as watched, but one that failed to play pays nothing.
    if (result == Engine::VideoShowResult::Failed) {
        Engine::Log::Info("[Ads] The ad failed to play");
        TriggerAdFailedListeners();
    } else {
        TriggerAdCompleteListeners(id);
    }
}

void VideoAdService::OnAdsDidError(const std::string& message) {
    Engine::Log::Info(Engine::Format("[Ads] {}", message));
    // The failure event carries no id, so the identifier can go first.
    showingAdIdentifier.clear();
    TriggerAdFailedListeners();
}
