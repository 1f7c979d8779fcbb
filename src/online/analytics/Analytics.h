#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class JsonValue;
}
namespace Mercantile {
struct CurrencyAmount;
}
class CharacterProfile;
class GameSettings;
namespace Tamsel {
class Page;
}
class Powerup;
struct GameResults;

/// The one place through which the game reports what players do. An event is a name and a parameters object; the hub
/// converts it into the form each analytics service wants, and hands it to each service that the event's mask names.
/// Until the analytics manager has started, every event is dropped.
class Analytics {
public:
    /// The services, as bits of a mask.
    enum class Log : unsigned {
        None = 0,
        Stats = 1,
        Attribution = 2,
        Database = 4,
        EventSdk = 8,
        Backend = 16,
        Social = 32,
    };
    static constexpr unsigned kV1 = 21;
    static constexpr unsigned kV2 = 42;

    /// An enumeration's value, which travels by its member's name.
    struct Enumerated {
        std::string name;
        bool operator==(const Enumerated&) const = default;
    };
    struct Value;
    using Map = std::vector<std::pair<std::string, Value>>;
    using List = std::vector<Value>;
    /// What a field may hold. The kinds matter: each service converts them differently.
    struct Value {
        Value() = default;
        Value(std::nullptr_t) {}
        Value(bool value) : data(value) {}
        Value(std::int32_t value) : data(value) {}
        Value(std::int64_t value) : data(value) {}
        Value(float value) : data(value) {}
        Value(double value) : data(value) {}
        Value(std::string value) : data(std::move(value)) {}
        Value(const char* value) : data(std::string(value)) {}
        Value(const std::optional<std::string>& value) {
            if (value)
                data = *value;
        }
        Value(Enumerated value) : data(std::move(value)) {}
        Value(List value) : data(std::move(value)) {}
        Value(Map value) : data(std::move(value)) {}

        bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
        bool operator==(const Value&) const = default;

        std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, Enumerated, List,
                     Map>
            data;
    };

    /// The base of every parameters object: its fields, in the order declared, are the event's parameters.
    class EventParameters {
    public:
        struct Field {
            std::string_view name;
            Value value;
        };
        using Fields = std::vector<Field>;

        virtual ~EventParameters() = default;
        /// Each field under its own name, unset ones as null.
        virtual Fields GetFields() const = 0;

        /// Each field under its name, or its title-cased name, with its value; null entries are left out.
        static Map ToDictionary(const EventParameters& parameters, bool titleCaseFields);
        /// `ToDictionary` with each value replaced by its JSON text.
        std::vector<std::pair<std::string, std::string>> GetDictionaryLogData(bool titleCase) const;
        /// The database service's typed parameters: numbers and texts only, under title-cased names.
        Engine::JsonValue GetDatabaseParameters() const;
        /// The event service's body: every field under its plain name, nulls included.
        Engine::JsonValue GetEventSdkBody() const;
    };

    // The first catalogue's parameters. Each holds texts only; an unset one is null.
    struct AdEventParameters : EventParameters {
        std::optional<std::string> completed, service;
        Fields GetFields() const override { return {{"completed", completed}, {"service", service}}; }
    };
    struct SpendEventParameters : EventParameters {
        std::optional<std::string> itemType, itemGroup, item, spentAmount, spentCurrency;
        Fields GetFields() const override {
            return {{"itemType", itemType},
                    {"itemGroup", itemGroup},
                    {"item", item},
                    {"spentAmount", spentAmount},
                    {"spentCurrency", spentCurrency}};
        }
    };
    struct EarnEventParameters : EventParameters {
        std::optional<std::string> providerType, providerGroup, provider, earnedAmount, earnedCurrency;
        Fields GetFields() const override {
            return {{"providerType", providerType},
                    {"providerGroup", providerGroup},
                    {"provider", provider},
                    {"earnedAmount", earnedAmount},
                    {"earnedCurrency", earnedCurrency}};
        }
    };
    struct LevelUpEventParameters : EventParameters {
        std::optional<std::string> level;
        Fields GetFields() const override { return {{"level", level}}; }
    };
    struct UnlockPowerupEventParameters : EventParameters {
        std::optional<std::string> powerupName;
        Fields GetFields() const override { return {{"powerupName", powerupName}}; }
    };
    struct ChallengeBegunEventParameters : EventParameters {
        std::optional<std::string> challenger;
        Fields GetFields() const override { return {{"challenger", challenger}}; }
    };
    struct ChallengeEndEventParameters : EventParameters {
        std::optional<std::string> gameResult, challenger, level, turns, rank, score, time;
        Fields GetFields() const override {
            return {{"gameResult", gameResult},
                    {"challenger", challenger},
                    {"level", level},
                    {"turns", turns},
                    {"rank", rank},
                    {"score", score},
                    {"time", time}};
        }
    };
    struct SettingsEventParameters : EventParameters {
        std::optional<std::string> sound, music, quality, language;
        Fields GetFields() const override {
            return {{"sound", sound}, {"music", music}, {"quality", quality}, {"language", language}};
        }
    };

    static constexpr std::string_view AdViewed = "Ad Views";
    static constexpr std::string_view Spend = "Spend";
    static constexpr std::string_view Earn = "Earn";
    static constexpr std::string_view ViewPage = "View Page";
    static constexpr std::string_view Challenge = "Challenge";
    static constexpr std::string_view ChallengeCompleted = "Challenge Completed";
    static constexpr std::string_view LevelUp = "Level Up";
    static constexpr std::string_view UnlockPowerup = "Unlock Powerup";
    static constexpr std::string_view Settings = "Settings";

    /// Starts the statistics service, and leaves the hub closed until the event service has started too.
    static void Initialize();
    static bool IsInitialized();
    /// Opens the hub: from now on events are sent.
    static void MarkInitialized();

    static void LogEvent(std::string_view name, const EventParameters& parameters) { LogEvent(name, parameters, kV1); }
    static void LogEvent(std::string_view name, const EventParameters& parameters, unsigned log);
    static void LogEventWithLog(std::string_view name, const EventParameters& parameters, unsigned log) {
        LogEvent(name, parameters, log | static_cast<unsigned>(Log::Stats) | static_cast<unsigned>(Log::Database));
    }

    // The first catalogue.
    static void RegisterAd(const std::string& service, bool completed);
    static void RegisterSpending(std::string_view itemGroup, std::string_view item,
                                 const Mercantile::CurrencyAmount& price);
    static void RegisterSpending(const CharacterProfile& challenger);
    /// What a sink other than a ware or a challenge takes, under its own type and id.
    static void RegisterSpendingOn(std::string_view itemType, std::string_view item,
                                   const Mercantile::CurrencyAmount& price);
    /// An exchange offer's "Spend" or "Earn": the item is the name of its node, and the currency is written whole.
    static void RegisterExchange(std::string_view eventName, const std::string& item,
                                 const Mercantile::CurrencyAmount& amount);
    static void RegisterEarning(std::string_view providerType, std::optional<std::string> providerGroup,
                                std::optional<std::string> provider, const Mercantile::CurrencyAmount& amount);
    static void RegisterStartChallenge(const CharacterProfile& challenger);
    static void RegisterEndChallenge(const GameResults& results);
    static void RegisterLevelUp(int newLevel);
    static void RegisterUnlockPowerup(const Powerup& powerup);
    static void RegisterSettings(const GameSettings& settings);

    /// A purchase through the maker's mobile payment service. Nothing calls it, and it reports nothing.
    static void RegisterVupaPurchase() {}
    /// An error or an exception of the log, as a failure under the id CE00562; other lines are ignored. Nothing
    /// registers it with the log.
    static void LogCallback(std::string_view condition, std::string_view stackTrace, bool isErrorOrException);

    /// Timed screens, straight to the statistics service whether or not the hub is open.
    static void RegisterPageOpened(const Tamsel::Page& page);
    static void RegisterPageClosed(const Tamsel::Page& page);
    /// An error or an exception of the log, reported as a failure. Nothing registers it.
    static void ReportError(std::string_view errorId, std::string_view message, std::string_view errorClass);

    /// The conversions, for the services and their tests.
    static std::string JsonText(const Value& value);
    static std::string AmountText(double amount);
};

constexpr unsigned operator|(Analytics::Log a, Analytics::Log b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
