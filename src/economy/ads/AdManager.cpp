/*
 * Stands between the ad services and whatever in the game wants an ad. A request goes to the first
 * service with an ad ready, and its source is remembered. The services' callbacks come back here
 * and are passed on to the registered listeners, whoever asked, so a listener must know for itself
 * whether the ad was its own. After a completed ad the manager also watches for the next box to
 * open, and reports its prizes under the remembered ad id and source.
 */
#include "economy/ads/AdManager.h"

#include <algorithm>

#include "economy/boxes/GachaManager.h"
#include "economy/shop/StoreServices.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/configuration/SettingsManager.h"
#include "goods/wallet/Currency.h"
#include "match/board/Powerup.h"

ULVARO_REGISTER(AdManager);

void AdManager::Describe(Engine::TypeBuilder<AdManager>& type) {
    type.Base<ManagerBase>()
        .Field("adChestCooldownTime", &AdManager::adChestCooldownTime)
        .Field("androidGameId", &AdManager::androidGameId)
        .Field("iPhoneGameId", &AdManager::iPhoneGameId);
}

AdManager::AdManager() {
    adServices.push_back(std::make_unique<VideoAdService>());
}

AdManager::~AdManager() = default;

void AdManager::AfterInitialized() {
    for (const auto& service : adServices) {
        service->Initialize(*this);
    }
}

void AdManager::WhenStarted() {
    if (Engine::Shared<Engine::Device>().isDevelopmentRun) {
        // This announces no particular ad: a listener such as the ad chest responds by asking
        // IsAdAvailable itself.
        RunAfter(1, [this] { TriggerAdAvailableListeners(); });
    }
    if (const auto settings = SettingsManager::Instance(); settings && settings->gameSettings) {
        settings->gameSettings->AddGameSettingsUpdatedListener(this);
    }
    // Read before the services start, so that the player's choice about ads on data is already
    // known by then.
    ReadDataDisabled();
    for (const auto& service : adServices) {
        service->Start();
    }
}

void AdManager::ReadDataDisabled() {
    if (const auto settings = SettingsManager::Instance(); settings && settings->gameSettings) {
        // The setting says that ads are allowed and the flag that they are not, hence the
        // negation. Without settings the flag keeps its value.
        dataDisabled = !settings->gameSettings->adsOnData;
    }
}

int AdManager::AdChestCooldownTime() const {
    // The chest's fill divides by it.
    return std::max(1, adChestCooldownTime.GetValue<int>());
}

bool AdManager::IsAdAvailable() const {
    return std::ranges::any_of(adServices, [](const auto& service) { return service->IsAdAvailable(); });
}

bool AdManager::ShowAd(const std::string& source) {
    for (const auto& service : adServices) {
        if (service->IsAdAvailable()) {
            // Stored before the service is called, since OnAdInitiated and the later reports read
            // it. When no service has an ad, the previous source stays and the caller gets false,
            // with no listener told.
            lastShownAdSource = source;
            Engine::Log::Info(Engine::Format("[Ads] Showing an ad for {}", source));
            service->ShowAd();
            return true;
        }
    }
    return false;
}

void AdManager::TriggerAdCompletedListeners() {
    adListeners.Trigger(&AdListener::OnAdCompleted);
}

void AdManager::TriggerAdAvailableListeners() {
    adListeners.Trigger(&AdListener::OnAdAvailable);
}

void AdManager::TriggerAdSkippedListeners() {
    adListeners.Trigger(&AdListener::OnAdSkipped);
}

void AdManager::TriggerAdFailedListeners() {
    adListeners.Trigger(&AdListener::OnAdFailed);
}

void AdManager::OnAdInitiated(AdService& /*service*/, const std::string& id) {
    if (auto* report = Engine::Provided<AdReport>()) {
        report->AdStarted(id, lastShownAdSource);
    }
}

void AdManager::OnAdComplete(AdService& service, const std::string& id) {
    lastShownAdId = id;
    Engine::Log::Info(Engine::Format("[Ads] Ad completed for {}", lastShownAdSource));
    // The exchange subscribes only when no watch is running, so two ads completed before a box
    // opens still give one subscription and one report.
    if (!std::exchange(watchingBoxes, true)) {
        if (const auto gacha = GachaManager::Instance()) {
            gacha->OnOpenGachaBox.Add(*this, [this](const GachaBox& box, const std::vector<RarePrize>& prizes) {
                OnOpenGachaBox(box, prizes);
            });
        }
    }
    if (auto* report = Engine::Provided<AdReport>()) {
        report->AdViewed(service.ServiceName(), true);
    }
    // Comes last, because a listener may respond by opening a box, and the watch must be in place
    // to catch its prizes.
    TriggerAdCompletedListeners();
}

void AdManager::OnAdSkipped(AdService& /*service*/, const std::string& /*id*/) {
    TriggerAdSkippedListeners();
}

void AdManager::OnAdFailed(AdService& /*service*/) {
    TriggerAdFailedListeners();
}

void AdManager::OnAdAvailable(AdService& /*service*/) {
    TriggerAdAvailableListeners();
}

void AdManager::OnGameSettingsUpdated() {
    ReadDataDisabled();
    // The same broadcast serves for a change in either direction: it prompts listeners to look
    // again and does not promise an ad.
    TriggerAdAvailableListeners();
}

void AdManager::OnOpenGachaBox(const GachaBox& /*box*/, const std::vector<RarePrize>& prizes) {
    // The watch ends with the first box opened; the next completed ad sets it up again in
    // OnAdComplete.
    watchingBoxes = false;
    if (const auto gacha = GachaManager::Instance()) {
        gacha->OnOpenGachaBox.RemoveAll(*this);
    }
    std::vector<AdReport::PrizeEntry> entries;
    for (const auto& drawn : prizes) {
        // Draws without a prize, and prizes whose item is not set, are left out: three draws with
        // one empty give at most two entries.
        if (!drawn.prize) {
            continue;
        }
        const Prize& prize = *drawn.prize;
        switch (prize.type) {
            case Prize::Type::Currency:
                if (prize.currency.currency) {
                    entries.push_back(
                        {"Currency", prize.currency.currency->Name(), static_cast<int>(prize.currency.value)});
                }
                break;
            case Prize::Type::Powerup:
                if (prize.powerup) {
                    // A powerup's count is held in the multiware part of the prize, even though no
                    // ware is involved. A single ware has no count and is entered as 1.
                    entries.push_back({"Powerup", prize.powerup->Name(), prize.multiware.amount});
                }
                break;
            case Prize::Type::Ware:
                if (prize.ware) {
                    entries.push_back({"Ware", prize.ware->Name(), 1});
                }
                break;
            case Prize::Type::MultiWare:
                if (prize.multiware.ware) {
                    entries.push_back({"MultiWare", prize.multiware.ware->Name(), prize.multiware.amount});
                }
                break;
        }
    }
    // The report goes out even when the list of entries is empty.
    if (auto* report = Engine::Provided<AdReport>()) {
        report->AdCompleted(lastShownAdId, lastShownAdSource, entries);
    }
}
