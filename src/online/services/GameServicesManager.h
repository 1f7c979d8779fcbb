#pragma once

#include <string>

#include "economy/shop/StoreServices.h"
#include "engine/base/Listeners.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/core/Manager.h"
#include "game/campaign/CampaignReport.h"
#include "online/services/MultiplayerCredentials.h"
#include "profile/customization/PictureSaver.h"

/// Signs the player in to the platform's game services, at start when the player chose so before or from the settings
/// screen, and remembers that choice in the settings. It reports achievements, and offers the game-services identity
/// to the multiplayer package as a credential. The server auth code is a secret: it is never logged or shown.
class GameServicesManager : public Manager<GameServicesManager>, public MultiplayerCredentials::Provider {
public:
    class SignInListener {
    public:
        virtual ~SignInListener() = default;
        virtual void OnSignInSuccess() = 0;
        virtual void OnSignInFailed() = 0;
        virtual void OnSignOut() = 0;
    };

    static void Describe(Engine::TypeBuilder<GameServicesManager>& type);

    void Initialize() override;
    void AfterInitialized() override;

    void SignIn();
    void SignOut();
    void Achieve(const std::string& id);
    void GetNewCredential() override;
    /// After the first cloud-save check: links the game-services credential to the package's current account.
    void LinkCredentials();
    /// Nothing in the game calls it.
    void UnlinkCredentials();

    void AddSignInListener(Engine::Ref<SignInListener> listener) { SignInListeners.Add(listener); }
    void RemoveSignInListener(Engine::Ref<SignInListener> listener) { SignInListeners.Remove(listener); }

    Engine::Listeners<SignInListener> SignInListeners;
    bool SignedIn = false;
    bool isAuthAwaitingCredentials = false;

    /// The platform's ids of the seven achievements, as configuration of the build.
    Fodrel::Configurable apprentice;
    Fodrel::Configurable paparazzi;
    Fodrel::Configurable expensiveTastes;
    Fodrel::Configurable shopaholic;
    Fodrel::Configurable cantGetEnough;
    Fodrel::Configurable bowToMe;
    Fodrel::Configurable cafeConqueror;

private:
    void WhenStarted() override;
    void AuthenticationSuccess(const std::string& authCode);
    void AuthenticationFailed();
    void UseGameServicesCredentials();
    void UseAuthCode(const std::string& code);
    void RetryLinkAfterFailure();

    /// The code of the last sign-in, not yet used. A secret.
    std::string waitingAuthCode;
};

/// The seven achievements of the platform, and the way to report one.
struct Achievements {
    static std::string Apprentice();
    static std::string Paparazzi();
    static std::string ExpensiveTastes();
    static std::string Shopaholic();
    static std::string CantGetEnough();
    static std::string BowToMe();
    static std::string CafeConqueror();

    static void Achieve(const std::string& id);
};

/// Takes the campaign's achievements to the game services.
class CampaignAchievementsReceiver final : public CampaignAchievements {
public:
    void Grant(Achievement achievement) override;
};

/// Passes the photo booth's achievement on to the game services.
class PhotoAchievementsReceiver final : public PhotoAchievements {
public:
    void Grant(Achievement achievement) override;
};

/// Passes the store's achievements on to the game services.
class StoreAchievementsReceiver final : public StoreAchievements {
public:
    void Grant(Achievement achievement) override;
};
