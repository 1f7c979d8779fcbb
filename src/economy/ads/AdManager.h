#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/ads/AdService.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/core/Manager.h"

class GachaBox;
struct RarePrize;

/// Shows rewarded ads on behalf of the offers that pay for them, and tells the offers how each ad went. Each offer adds
/// itself as a listener just before it asks for an ad, and takes itself off when the ad it asked for has ended.
class AdManager : public Manager<AdManager>,
                  public AdService::AdEventListener,
                  public GameSettings::GameSettingsUpdatedListener {
public:
    struct AdListener {
        virtual ~AdListener() = default;
        virtual void OnAdCompleted() = 0;
        virtual void OnAdAvailable() = 0;
        virtual void OnAdSkipped() = 0;
        virtual void OnAdFailed() = 0;
    };

    static void Describe(Engine::TypeBuilder<AdManager>& type);

    AdManager();
    ~AdManager() override;

    void AfterInitialized() override;

    void AddAdListener(Engine::Ref<AdListener> listener) { adListeners.Add(listener); }
    void RemoveAdListener(Engine::Ref<AdListener> listener) { adListeners.Remove(listener); }

    bool IsAdAvailable() const;
    /// Shows an ad of the first service that has one. False, and nobody told, when none has.
    bool ShowAd(const std::string& source);
    /// Ads may be shown at all.
    static bool ShouldShowAd() { return true; }
    bool IsDataDisabled() const { return dataDisabled; }
    int AdChestCooldownTime() const;

    const std::string& LastShownAdSource() const { return lastShownAdSource; }
    const std::string& LastShownAdId() const { return lastShownAdId; }
    /// The game's id with the platform's ads, by platform.
    const std::string& AndroidGameId() const { return androidGameId; }
    const std::string& IPhoneGameId() const { return iPhoneGameId; }

    void TriggerAdCompletedListeners();
    void TriggerAdAvailableListeners();
    void TriggerAdSkippedListeners();
    void TriggerAdFailedListeners();

    void OnAdInitiated(AdService& service, const std::string& id) override;
    void OnAdComplete(AdService& service, const std::string& id) override;
    void OnAdSkipped(AdService& service, const std::string& id) override;
    void OnAdFailed(AdService& service) override;
    void OnAdAvailable(AdService& service) override;
    void OnGameSettingsUpdated() override;
    void OnOpenGachaBox(const GachaBox& box, const std::vector<RarePrize>& prizes);

private:
    void WhenStarted() override;

    void ReadDataDisabled();

    Engine::Listeners<AdListener> adListeners;
    std::string lastShownAdSource;
    std::string lastShownAdId;
    Fodrel::Configurable adChestCooldownTime;
    std::string androidGameId;
    std::string iPhoneGameId;
    bool dataDisabled = false;
    /// Waiting for the next box that opens, to report what it gave.
    bool watchingBoxes = false;
    std::vector<std::unique_ptr<AdService>> adServices;
};
