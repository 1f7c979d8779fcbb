/*
 * Checks signing in to the platform's game services, the settings control that shows its state,
 * achievements, and the handing over of sign-in codes to the multiplayer package. Two fakes
 * surround the real manager: the game services answer when a test calls Answer, and the package
 * records the codes it is given. The codes are numbered in the order they are issued, so the
 * recorded lists show which code went where and whether one was reused.
 */
#include "engine/base/Shared.h"
#include "engine/scene/Node.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/configuration/SettingsManager.h"
#include "online/services/GameServicesManager.h"
#include "online/services/GameServicesSignInDisplay.h"
#include "support/FakeGameServices.h"
#include "support/GameTest.h"

namespace {

/// A multiplayer package that records what it is handed, and may refuse every operation as a binding without
/// credentials does.
class FakePackage final : public MultiplayerCredentials {
public:
    void AwaitCredentials(Provider&) override { Refuse(); }
    void UseCredentials(const Credential& credential) override {
        // Refusing comes before recording, so a refused call leaves no trace in the list. The same
        // holds for linking.
        Refuse();
        used.push_back(credential.serverAuthCode);
    }
    void LinkCredentials(const Credential& credential, Done done) override {
        Refuse();
        linked.push_back(credential.serverAuthCode);
        // Reports at once, within the call, so the manager's next step runs before LinkCredentials
        // returns to the test.
        done(linkSucceeds);
    }
    // Succeeds even when linking fails, so that a retry gets past the dispose and reaches its
    // second link.
    void DisposeCredential(const Credential&, const std::string&, Done done) override { done(true); }
    void UnlinkCredentials(const std::string&) override { Refuse(); }
    std::string SelfId() const override { return "self"; }
    void SetDeprecated(const std::string& userId) override { deprecated.push_back(userId); }

    // Throws from inside the call and not through the callback, so the manager has to catch it to
    // keep going.
    void Refuse() const {
        if (refuses)
            throw std::logic_error("not implemented");
    }

    bool refuses = false;
    bool linkSucceeds = true;
    std::vector<std::string> used;
    std::vector<std::string> linked;
    std::vector<std::string> deprecated;
};

// Both fakes are installed in the constructor, which GoogleTest runs before SetUp.
class GameServicesTest : public GameTest {
protected:
    GameServicesTest()
        : services(Engine::Provide<Engine::GameServices>(std::make_shared<FakeGameServices>())),
          package(Engine::Provide<MultiplayerCredentials>(std::make_shared<FakePackage>())) {}

    GameSettings& Settings() { return *SettingsManager::Instance()->gameSettings; }
    // Whether the sign-in is kept in the settings, apart from the manager's own SignedIn state.
    bool Remembered() { return Settings().IsSignedIn(GameSettings::SignInOptions::GameServices); }

    /// Which of the control's three parts shows.
    std::string Showing(GameServicesSignInDisplay& display) {
        std::string parts;
        for (const auto& [name, part] : {std::pair{"signIn", display.signIn}, std::pair{"signingIn", display.signingIn},
                                         std::pair{"signedIn", display.signedIn}}) {
            if (part->IsActive())
                parts += parts.empty() ? name : std::string(" ") + name;
        }
        return parts;
    }

    FakeGameServices& services;
    FakePackage& package;
};

}  // namespace

TEST_F(GameServicesTest, TheSettingsControlSignsInAndOut) {
    Play("tap SettingsButton\nwait 0.6");
    auto& display = At<GameServicesSignInDisplay>("Rows/GameServices");
    auto& manager = *GameServicesManager::Instance();
    EXPECT_EQ(Showing(display), "signIn");

    services.signInSucceeds = false;
    display.OnTapSignIn();
    // The fake has not answered yet, so the control shows the state in between.
    EXPECT_EQ(Showing(display), "signingIn");
    services.Answer();
    EXPECT_EQ(Showing(display), "signIn");
    // The control listens for the length of one attempt and must leave the list after a failure as
    // well as after a success.
    EXPECT_FALSE(manager.SignInListeners.Contains(&display));
    EXPECT_FALSE(Remembered());

    services.signInSucceeds = true;
    display.OnTapSignIn();
    services.Answer();
    EXPECT_EQ(Showing(display), "signedIn");
    EXPECT_TRUE(manager.SignedIn);
    EXPECT_TRUE(Remembered());
    EXPECT_FALSE(manager.SignInListeners.Contains(&display));

    // Signed in, the button does nothing.
    display.OnTapSignIn();
    EXPECT_EQ(Showing(display), "signedIn");

    display.OnTapSignOut();
    EXPECT_EQ(Showing(display), "signingIn");
    // The settings forget the sign-in at once, while the control keeps its busy state for
    // somewhere between 0.4 and 0.6 s.
    EXPECT_FALSE(Remembered());
    Play("wait 0.4");
    EXPECT_EQ(Showing(display), "signingIn");
    Play("wait 0.2");
    EXPECT_EQ(Showing(display), "signIn");
}

TEST_F(GameServicesTest, TheCampaignsAchievementsGoOutUnderTheirConfiguredIds) {
    Engine::Provided<CampaignAchievements>()->Grant(CampaignAchievements::Achievement::Apprentice);
    Engine::Provided<CampaignAchievements>()->Grant(CampaignAchievements::Achievement::CafeConqueror);
    Achievements::Achieve(Achievements::Shopaholic());
    // The list keeps the order of the grants, and each achievement is reported complete, at 100.
    EXPECT_EQ(services.achievements,
              (std::vector<std::pair<std::string, double>>{
                  {"ach_apprentice", 100}, {"ach_cafe_conqueror", 100}, {"ach_shopaholic", 100}}));
}

TEST_F(GameServicesTest, ACredentialRequestUsesTheWaitingCodeOnceAndThenAsksForAnother) {
    auto& manager = *GameServicesManager::Instance();
    manager.SignIn();
    services.Answer();
    // The sign-in left code1 waiting, so this is served without a request and needs no Answer.
    manager.GetNewCredential();
    EXPECT_EQ(package.used, std::vector<std::string>{"code1"});
    EXPECT_FALSE(manager.isAuthAwaitingCredentials);

    manager.GetNewCredential();
    // code1 is spent, so the manager asks the service for another and stays in the waiting state
    // until the answer brings code2.
    EXPECT_TRUE(manager.isAuthAwaitingCredentials);
    services.Answer();
    EXPECT_EQ(package.used, (std::vector<std::string>{"code1", "code2"}));
}

TEST_F(GameServicesTest, LinkingDeprecatesTheOldIdAndAPackageThatCannotLinkEndsOnlyTheLink) {
    auto& manager = *GameServicesManager::Instance();
    manager.SignIn();
    services.Answer();
    manager.LinkCredentials();
    EXPECT_EQ(package.linked, std::vector<std::string>{"code1"});
    // The id that the package reported for itself is marked once the link has succeeded.
    EXPECT_EQ(package.deprecated, std::vector<std::string>{"self"});

    // A failed link is tried once more with two fresh codes after a dispose.
    package.linkSucceeds = false;
    manager.LinkCredentials();
    services.Answer();
    // One entry per attempt. The failing call begins with code1 and its retry uses code3; code2,
    // the other fresh code, does not appear because it was not used for a link. The list ends
    // there, so a second failure is not followed by a third attempt.
    EXPECT_EQ(package.linked, (std::vector<std::string>{"code1", "code1", "code3"}));

    package.refuses = true;
    // The package throws on these calls, and the exception must not leave the manager.
    EXPECT_NO_THROW(manager.LinkCredentials());
    EXPECT_NO_THROW(manager.GetNewCredential());
    // A refused request must not leave the manager waiting, or the next code would be handled as
    // the answer to a request that has ended.
    EXPECT_FALSE(manager.isAuthAwaitingCredentials);
}
