#pragma once

#include "economy/ads/AdManager.h"
#include "economy/badges/Discoverers.h"
#include "economy/boxes/GachaBox.h"
#include "profile/time/TimeManager.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Tamsel {
class Page;
}

/// The shop's free box: a rewarded ad opens the ad box, once in each cool-down. The cool-down's counter is kept with
/// the player's record, so it runs on while the game is closed.
class AdChestOfferDisplay : public Engine::Component,
                            public AdManager::AdListener,
                            public TimeManager::Counter::CounterListener,
                            public GachaBoxOpener {
public:
    struct CooldownCompleteListener {
        virtual ~CooldownCompleteListener() = default;
        virtual void OnCooldownComplete() = 0;
    };

    static constexpr std::string_view kCounterName = "AdChest";
    static constexpr std::string_view kAdSource = "Ad Chest";

    static void Describe(Engine::TypeBuilder<AdChestOfferDisplay>& type);

    void OnTapOpenAdChest() { OpenAdBox(); }
    bool IsOnCooldown();
    void UpdateDisplay();

    void OnAdCompleted() override;
    void OnAdAvailable() override { UpdateDisplay(); }
    void OnAdSkipped() override { AdEndedUnpaid(); }
    void OnAdFailed() override { AdEndedUnpaid(); }
    void OnCounterUpdate(int time) override;
    void OnCounterFinished() override;
    void OnOpenGachaBoxComplete();
    const Engine::Node& BoxDisplayMoveSource() const override { return *displayBoxSource; }

    void AddCooldownCompleteListener(Engine::Ref<CooldownCompleteListener> listener) {
        cooldownCompleteListeners.Add(listener);
    }
    void RemoveCooldownCompleteListener(Engine::Ref<CooldownCompleteListener> listener) {
        cooldownCompleteListeners.Remove(listener);
    }
    void TriggerCooldownCompleteListeners() {
        cooldownCompleteListeners.Trigger(&CooldownCompleteListener::OnCooldownComplete);
    }

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenDestroyed() override;

    static constexpr float kRetrySeconds = 0.25f;

    void OpenAdBox();
    void ShowAd();
    void OpenAdChest();
    void UpdateCounter();
    /// An ad that paid nothing: the chest forgets that it asked, and shows what it can do now.
    void AdEndedUnpaid();
    TimeManager::Counter& Counter();

    Engine::Listeners<CooldownCompleteListener> cooldownCompleteListeners;
    Engine::Ref<Tamsel::Page> chestAvailable;
    Engine::Ref<Tamsel::Page> chestNotAvailable;
    Engine::Ref<Tamsel::Page> chestCounter;
    Engine::Ref<Tamsel::Page> adLoading;
    Engine::Ref<Engine::Label> counterText;
    Engine::Ref<Engine::Node> displayBoxSource;
    Engine::Ref<Engine::Image> boxImage;
    std::vector<Engine::Ref<Engine::Image>> counterFills;
    Engine::Ref<TimeManager::Counter> counter;
    /// From the tap until the ad's end.
    bool waitingForAd = false;
    /// The ad manager was asked for the ad.
    bool adAsked = false;
    bool opening = false;
};

/// Lights the badge on the ad chest while the chest can be opened.
class AdDiscoverer : public Discoverer,
                     public AdManager::AdListener,
                     public AdChestOfferDisplay::CooldownCompleteListener {
public:
    static void Describe(Engine::TypeBuilder<AdDiscoverer>& type);

    bool HasUndiscovered() const override;

    void OnAdCompleted() override { RefreshSoon(); }
    void OnAdAvailable() override { Refresher()(); }
    void OnAdSkipped() override { RefreshSoon(); }
    void OnAdFailed() override { RefreshSoon(); }
    void OnCooldownComplete() override { Refresher()(); }

private:
    static constexpr float kRefreshDelay = 0.2f;

    void WhenCreated() override;
    void RefreshSoon();

    Engine::Ref<AdChestOfferDisplay> adChestOfferDisplay;
};

/// "hh:mm:ss" for whole seconds; a span of a day or more shows the hours of its last day.
std::string FormatCountdown(int seconds);
