#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

/// Talks to the social network's service: activates the game with it at start and at each return, and hands it app
/// events and purchases.
class SocialAnalytics : public Engine::Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view TutorialCompleted = "Tutorial Completed";
    static constexpr std::string_view LevelAchieved = "Level Achieved";
    static constexpr std::string_view VideoAdSeen = "Video Ad Seen";
    static constexpr std::string_view Invite = "Invite";
    static constexpr std::string_view InitiatedCheckout = "Initiated Checkout";

    static void Describe(Engine::TypeBuilder<SocialAnalytics>& type);

    /// An app event with no value to sum. The values are JSON texts.
    static void LogEvent(std::string_view name, const Parameters& parameters);
    /// A completed purchase: the amount and currency of the transaction, with all its parameters.
    static void LogPurchase(const Parameters& parameters);
    static void LogVideoAdSeen(const std::string& adId);
    static void LogTutorialCompleted(const std::string& tutorialId);
    static void LogInitiatedCheckout(const std::string& sku, float price, const std::string& currency);
    static void LogAchievedLevelEvent(int level);

    // Nothing in the game calls these four.
    static void SocialLogin();
    static void SocialLogout();
    static void SocialGameRequest();
    static void SocialInvite() {}

private:
    void WhenCreated() override { Activate(); }
    void WhenFocusChanged(bool hasFocus) override {
        if (hasFocus)
            Activate();
    }
    static void Activate();
};
