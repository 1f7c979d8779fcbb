/*
 * Translates game events into calls on the social service, each with an operation name, an event
 * name that may be empty, and a JSON payload. General events go through LogEvent with parameters
 * whose values are JSON texts, while the specific methods build their small payloads themselves.
 * Activate keeps a shared flag so that the service is initialised once per run.
 */
#include "online/analytics/SocialAnalytics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/JsonValue.h"
#include "online/analytics/AnalyticsServices.h"

ULVARO_REGISTER(SocialAnalytics);

using Engine::AnalyticsSdk;
using Engine::JsonValue;

namespace {

/// The social service's own state: whether it has been started this run.
struct SocialSdkState {
    // Set by Activate after the first start and not cleared in this code, so later activations
    // skip that step.
    bool initialized = false;
};

// Values are passed on as text and not parsed: a parameter holding 5 goes out as the string "5",
// not as a number. The order of the parameters is kept.
JsonValue ToObject(const SocialAnalytics::Parameters& parameters) {
    JsonValue::Members members;
    members.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        members.emplace_back(key, JsonValue(value));
    }
    return JsonValue::MakeObject(std::move(members));
}

/// The value of a JSON-text parameter, or empty where it is absent or no JSON.
JsonValue Member(const SocialAnalytics::Parameters& parameters, std::string_view key) {
    // The first entry with the key decides. If its text does not parse, the result is null even if
    // a later entry has the same key.
    for (const auto& [name, text] : parameters) {
        if (name == key) {
            try {
                return JsonValue::Parse(text);
            } catch (const Engine::JsonError&) {
                return nullptr;
            }
        }
    }
    return nullptr;
}

/// A float as its own shortest digits say it, not as the double it widens to.
JsonValue FloatJson(float number) {
    // The shortest form of a float fits well within 32 characters. For 4.99F, a plain widening
    // would give about 4.98999977, while the digits "4.99" read back as the double nearest to
    // 4.99.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
    // std::to_chars writes no terminating zero, so the digits are copied into a string before
    // std::strtod reads them.
    const double value = error == std::errc() ? std::strtod(std::string(text.data(), end).c_str(), nullptr) : 0.0;
    // JSON has no NaN or infinity, so such a price becomes null.
    return std::isfinite(value) ? JsonValue(value) : JsonValue(nullptr);
}

}  // namespace

void SocialAnalytics::Describe(Engine::TypeBuilder<SocialAnalytics>& /*type*/) {}

// The first activation makes three calls, isInitialized, initialize and activate, and later ones
// leave out the middle one. The shared flag decides this, not the answer to isInitialized.
void SocialAnalytics::Activate() {
    auto& sdk = Engine::Shared<SocialSdkState>();
    AnalyticsServices::Call(AnalyticsSdk::Social, "isInitialized", "", JsonValue::MakeObject());
    if (!sdk.initialized) {
        // The stand-in's start completes at once.
        AnalyticsServices::Call(AnalyticsSdk::Social, "initialize", "", JsonValue::MakeObject());
        sdk.initialized = true;
    }
    AnalyticsServices::Call(AnalyticsSdk::Social, "activate", "", JsonValue::MakeObject());
}

void SocialAnalytics::LogEvent(std::string_view name, const Parameters& parameters) {
    AnalyticsServices::Call(AnalyticsSdk::Social, "appEvent", name,
                            JsonValue::MakeObject({{"valueToSum", nullptr}, {"parameters", ToObject(parameters)}}));
}

// Lifts Amount and Currency out of the parameters into fields of their own, and still sends the
// full parameters beside them.
void SocialAnalytics::LogPurchase(const Parameters& parameters) {
    const JsonValue amount = Member(parameters, "Amount");
    const JsonValue currency = Member(parameters, "Currency");
    // Checks the kind first so that only numbers are converted. The text 4.99 parses to a number
    // and is used, while "4.99" in quotes parses to a string and gives 0, as a missing amount
    // does.
    const float price = amount.GetKind() == JsonValue::Kind::Int || amount.GetKind() == JsonValue::Kind::Double
                            ? static_cast<float>(amount.AsDouble())
                            : 0.0F;
    AnalyticsServices::Call(AnalyticsSdk::Social, "purchase", "",
                            JsonValue::MakeObject({{"amount", FloatJson(price)},
                                                   {"currency", currency.IsText() ? currency : JsonValue("")},
                                                   {"parameters", ToObject(parameters)}}));
}

void SocialAnalytics::LogVideoAdSeen(const std::string& adId) {
    AnalyticsServices::Call(AnalyticsSdk::Social, "appEvent", VideoAdSeen,
                            JsonValue::MakeObject({{"valueToSum", nullptr},
                                                   {"parameters", JsonValue::MakeObject({{"id", JsonValue(adId)}})}}));
}

void SocialAnalytics::LogTutorialCompleted(const std::string& tutorialId) {
    AnalyticsServices::Call(
        AnalyticsSdk::Social, "appEvent", TutorialCompleted,
        JsonValue::MakeObject(
            {{"valueToSum", nullptr}, {"parameters", JsonValue::MakeObject({{"tutorial", JsonValue(tutorialId)}})}}));
}

// The price is sent as a JSON number through FloatJson, so it shows the digits of the float and
// not its widened value.
void SocialAnalytics::LogInitiatedCheckout(const std::string& sku, float price, const std::string& currency) {
    AnalyticsServices::Call(
        AnalyticsSdk::Social, "appEvent", InitiatedCheckout,
        JsonValue::MakeObject({{"valueToSum", nullptr},
                               {"parameters", JsonValue::MakeObject({{"item", JsonValue(sku)},
                                                                     {"price", FloatJson(price)},
                                                                     {"currency", JsonValue(currency)}})}}));
}

// The level goes out as a JSON number, unlike the values given to LogEvent, which ToObject sends
// as text.
void SocialAnalytics::LogAchievedLevelEvent(int level) {
    AnalyticsServices::Call(
        AnalyticsSdk::Social, "appEvent", LevelAchieved,
        JsonValue::MakeObject({{"valueToSum", nullptr}, {"parameters", JsonValue::MakeObject({{"level", level}})}}));
}

void SocialAnalytics::SocialLogin() {
    // Built as a named value so that it can be moved into the payload.
    JsonValue permissions = JsonValue::MakeArray({"public_profile", "email", "user_friends"});
    AnalyticsServices::Call(AnalyticsSdk::Social, "login", "",
                            JsonValue::MakeObject({{"readPermissions", std::move(permissions)}}));
}

void SocialAnalytics::SocialLogout() {
    AnalyticsServices::Call(AnalyticsSdk::Social, "logout", "", JsonValue::MakeObject());
}

void SocialAnalytics::SocialGameRequest() {
    AnalyticsServices::Call(AnalyticsSdk::Social, "appRequest", "",
                            JsonValue::MakeObject({{"message", "This game is amazing check it out"},
                                                   {"title", "Ulvaro - the new Mancala"}}));
}
