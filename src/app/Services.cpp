#include "app/Services.h"

#include "app/Application.h"
#include "net/BackendClient.h"
#include "net/CurlHttpClient.h"
#include "net/DatabaseLink.h"
#include "net/GameServicesClient.h"
#include "net/LoopbackPaymentPlugin.h"
#include "net/RealtimeLink.h"

#include "engine/base/Shared.h"
#include "engine/base/Version.h"
#include "engine/storage/Preferences.h"
#include "game/match/ForfeitGameDisplay.h"
#include "online/analytics/AnalyticsReports.h"
#include "online/multiplayer/ConnectionManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/services/GameServicesManager.h"
#include "platform/AnalyticsFiles.h"
#include "platform/DataFolder.h"
#include "platform/DesktopBrowser.h"
#include "platform/DesktopNetwork.h"
#include "platform/DesktopNotifier.h"
#include "platform/DeviceKey.h"
#include "platform/FileRemoteConfiguration.h"
#include "platform/GameServicesAccount.h"
#include "platform/ads/SampleAds.h"
#include "platform/store/TestStore.h"
#include "profile/customization/PictureSaver.h"

namespace App {

void ProvideServices(const Platform::DataFolder& dataFolder, const Options& options) {
    Engine::Provide<InputManager::RunningGame>(std::make_shared<MatchBackKey>());
    Engine::Provide<Engine::Preferences>(std::make_shared<Engine::Preferences>(dataFolder.PathOf("save.db")));
    Engine::Provide<Engine::RemoteConfiguration>(
        std::make_shared<Platform::FileRemoteConfiguration>(dataFolder.PathOf("remote.json")));
    Engine::Provide<CampaignAchievements>(std::make_shared<CampaignAchievementsReceiver>());
    Engine::Provide<Engine::AnalyticsSinks>(std::make_shared<Platform::AnalyticsFiles>(dataFolder.PathOf("analytics")));
    AnalyticsReports::ProvideAll();
    Engine::Provide<Engine::Notifier>(std::make_shared<Platform::DesktopNotifier>(dataFolder.Path(), options.notifier));
    Engine::Provide<Engine::Browser>(std::make_shared<Platform::DesktopBrowser>());
    Engine::Provide<StoreAchievements>(std::make_shared<StoreAchievementsReceiver>());
    Engine::Provide<PhotoAchievements>(std::make_shared<PhotoAchievementsReceiver>());
    Engine::Provide<PictureGallery>(std::make_shared<FolderGallery>(
        options.picturesFolder.empty() ? FolderGallery::PicturesFolder()
                                       : std::filesystem::path(options.picturesFolder)));
    // The desktop has no store of its own: every purchase is a test, and no money moves.
    Engine::Provide<Engine::BillingService>(std::make_shared<Platform::TestStore>(dataFolder.PathOf("store.db")));
    // Nor does it have an ad network: its ads are samples of the game's own, played by an overlay.
    Engine::Provide<Engine::RewardedVideoService>(std::make_shared<Platform::SampleAds>());
    if (!options.server.empty()) {
        // What reaches the server decides whether the game is online; a purchase asks the same.
        Engine::Provide<Engine::Network>(std::make_shared<Platform::DesktopNetwork>(options.server));
        Engine::Provide<Connectivity>(std::make_shared<ConnectivityReceiver>());
        // The ranks and the name editor see the online session's identity.
        Engine::Provide<OnlineIdentity>(std::make_shared<OnlineIdentityReceiver>());
        // One policy for every link: nothing in the clear to another machine, and one set of trusted authorities.
        const Net::TransportPolicy transport{.clearHosts = options.clearHosts,
                                             .certificateAuthority = options.certificateAuthority};
        const auto http = std::make_shared<Net::CurlHttpClient>(Net::HttpLimits{.transport = transport});
        Engine::Provide<Engine::HttpClient>(http);
        const auto backend =
            std::make_shared<Net::BackendClient>(http, options.server, dataFolder.PathOf("unsent-events.jsonl"));
        Engine::Provide<Engine::ProfanityService>(std::make_shared<Net::ProfanityClient>(http, options.server));
        Engine::Provide<Engine::BackendService>(backend);
        // The room service logs in with the backend's token.
        Engine::Provide<Engine::RealtimeService>(std::make_shared<Net::RealtimeLink>(
            Net::RealtimeUrlOf(options.server), [backend] { return backend->Token(); },
            Net::RealtimeLimits{.build = std::string(Engine::Version()), .transport = transport}));
        // So does the realtime database; its anonymous account has a key of its own.
        std::string databaseKey = Platform::ReadOrMakeDeviceKey(dataFolder.PathOf("database.key"));
        Engine::Provide<Engine::DatabaseService>(std::make_shared<Net::DatabaseLink>(
            Net::DatabaseUrlOf(options.server), [backend] { return backend->Token(); },
            [databaseKey = std::move(databaseKey)] { return databaseKey; },
            Net::DatabaseLimits{.transport = transport}));
        if (options.isDevelopmentRun) {
            // Development runs may pay by text message, through the server's stand-in for the payment service.
            Engine::Provide<Engine::PaymentPlugin>(std::make_shared<Net::LoopbackPaymentPlugin>(http, options.server));
        }
        const std::string accountFile = options.gameServicesAccount.empty() ? Platform::DefaultGameServicesAccountPath()
                                                                            : options.gameServicesAccount;
        Engine::Provide<Engine::GameServices>(
            std::make_shared<Net::GameServicesClient>(http, options.server, [accountFile] {
                const Platform::GameServicesKey key = Platform::ReadOrMakeGameServicesAccount(accountFile);
                return Net::GameServicesAccount{.secret = key.secret, .displayName = key.displayName};
            }));
    }
}

}  // namespace App
