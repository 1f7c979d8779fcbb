#pragma once

#include <string>

#include "engine/base/Listeners.h"
#include "engine/services/RewardedVideo.h"

class AdManager;

/// A source of rewarded ads for the ad manager, which turns its events into rewards.
class AdService : public Engine::Tracked {
public:
    struct AdEventListener {
        virtual ~AdEventListener() = default;
        virtual void OnAdInitiated(AdService& service, const std::string& id) = 0;
        virtual void OnAdComplete(AdService& service, const std::string& id) = 0;
        virtual void OnAdSkipped(AdService& service, const std::string& id) = 0;
        virtual void OnAdFailed(AdService& service) = 0;
        virtual void OnAdAvailable(AdService& service) = 0;
    };

    virtual std::string ServiceName() const = 0;
    virtual void OnStart() = 0;
    virtual void OnInitialize() = 0;
    virtual bool IsAdAvailable() const = 0;
    virtual void OnShowAd() = 0;

    void Initialize(AdManager& manager);
    void Start() { OnStart(); }
    void ShowAd() { OnShowAd(); }

    void AddAdEventListener(Engine::Ref<AdEventListener> listener) { adEventListeners.Add(listener); }
    void RemoveAdEventListener(Engine::Ref<AdEventListener> listener) { adEventListeners.Remove(listener); }

protected:
    void TriggerAdInitiatedListeners(const std::string& id);
    void TriggerAdCompleteListeners(const std::string& id);
    void TriggerAdSkippedListeners(const std::string& id);
    void TriggerAdFailedListeners();
    void TriggerAdAvailableListeners();

    Engine::Ref<AdManager> adManager;

private:
    Engine::Listeners<AdEventListener> adEventListeners;
};

/// The game's one ad service: the platform's rewarded videos, with one placement. Each shown ad gets an id of its own
/// for the reports.
class VideoAdService final : public AdService, public Engine::RewardedVideoListener {
public:
    static constexpr std::string_view RewardedVideo = "rewardedVideo";
    static constexpr std::size_t kIdentifierLength = 15;

    std::string ServiceName() const override { return "RewardedVideo"; }
    void OnStart() override;
    /// The engine keeps no cache of downloaded content, so there is nothing to empty.
    void OnInitialize() override {}
    bool IsAdAvailable() const override;
    void OnShowAd() override;

    void OnAdsReady(const std::string& placement) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placement) override;
    void OnAdsDidFinish(const std::string& placement, Engine::VideoShowResult result) override;

    const std::string& ShowingAdIdentifier() const { return showingAdIdentifier; }

private:
    std::string AdId() const;

    /// While an ad is showing; empty otherwise.
    std::string showingAdIdentifier;
};
