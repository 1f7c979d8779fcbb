/*
 * Turns what happens in play, such as spending, earning, challenges, settings and ads, into named
 * events and hands them to several analytics services. The Register methods fill a parameter
 * object and pass it to LogEvent, which reads its fields once, shapes them as each chosen service
 * wants them and sends them on. Page timings and error reports skip LogEvent and go straight to
 * the statistics service. One shared state holds the open flag and the cache of title-cased names;
 * until MarkInitialized sets that flag, LogEvent drops what it is given.
 */
#include "online/analytics/Analytics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/services/Backend.h"
#include "engine/storage/JsonValue.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/core/Texts.h"
#include "foundation/localization/Language.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/CurrencyAmount.h"
#include "match/board/Powerup.h"
#include "match/modes/GameResults.h"
#include "online/analytics/AnalyticsServices.h"
#include "online/analytics/SocialAnalytics.h"
#include "online/backend/BackendAuth.h"
#include "online/backend/BackendManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Page.h"

using Engine::AnalyticsSdk;
using Engine::JsonValue;

namespace {

/// What lives as long as the run: whether the hub is open, and each field's title-cased name, made once.
struct AnalyticsState {
    bool initialized = false;
    // The keys are views, not copies, so a field name must stay alive and unchanged as long as
    // this map does; string literals meet that.
    std::unordered_map<std::string_view, std::string> titles;
};

AnalyticsState& State() {
    return Engine::Shared<AnalyticsState>();
}

// Converts a name on its first use and answers later calls from the cache. The reference stays
// good as the cache grows, because an unordered_map never moves its elements when it rehashes.
const std::string& TitleOf(std::string_view fieldName) {
    auto& titles = State().titles;
    auto found = titles.find(fieldName);
    if (found == titles.end()) {
        found = titles.emplace(fieldName, Core::ToTitle(fieldName)).first;
    }
    return found->second;
}

// The fewest digits that read back as the same number, whatever the locale. For a floating-point
// number the shorter of the plain and the exponent form wins: 2.5 gives 2.5 and 2500 gives 2500,
// but 100000 gives 1e+05. A failed conversion gives 0.
template <class Number>
std::string ShortestText(Number number) {
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0");
}

void AppendEscaped(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t at = 0;
    const auto hex = [&out](unsigned unit) {
        constexpr const char* kDigits = "0123456789abcdef";
        out.append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) {
            out.push_back(kDigits[(unit >> shift) & 15U]);
        }
    };
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
            case '"':
                out.append("\\\"");
                ++at;
                continue;
            case '\\':
                out.append("\\\\");
                ++at;
                continue;
            case '\b':
                out.append("\\b");
                ++at;
                continue;
            case '\f':
                out.append("\\f");
                ++at;
                continue;
            case '\n':
                out.append("\\n");
                ++at;
                continue;
            case '\r':
                out.append("\\r");
                ++at;
                continue;
            case '\t':
                out.append("\\t");
                ++at;
                continue;
            // Leaves only the switch, so the byte goes on to the tests below; the cases above
            // instead continue the outer loop, having already moved past their byte.
            default: break;
        }
        if (byte >= 32 && byte <= 126) {
            out.push_back(static_cast<char>(byte));
            ++at;
            continue;
        }
        // A character outside plain ASCII: its UTF-16 units, as the escapes write them.
        unsigned code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0 && at + 3 < text.size() + 0) {
            code = byte & 0x07U;
            length = 4;
        } else if (byte >= 0xE0) {
            code = byte & 0x0FU;
            length = 3;
        } else if (byte >= 0xC0) {
            // The lead byte keeps its low five bits here. For é, bytes C3 A9, that is 3; the loop
            // below then makes 3 * 64 + 0x29 = 0xE9.
            code = byte & 0x1FU;
            length = 2;
        }
        // A sequence cut off by the end of the text would make the loop read past it, so the lead
        // byte is written alone, as its own value.
        if (at + length > text.size()) {
            length = 1;
            code = byte;
        }
        for (std::size_t i = 1; i < length; ++i) {
            // Each continuation byte adds its low six bits; its top two bits are only the marker.
            code = (code << 6U) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
        }
        // Codes beyond 16 bits need a surrogate pair. For 0x1F600 the remainder is 0xF600: its
        // upper ten bits, 0x3D, give d83d and its lower ten, 0x200, give de00.
        if (code >= 0x10000) {
            code -= 0x10000;
            hex(0xD800 + (code >> 10U));
            hex(0xDC00 + (code & 0x3FFU));
        } else {
            hex(code);
        }
        at += length;
    }
    out.push_back('"');
}

// Appends to one string throughout, calling itself for the items of lists and maps, so nesting
// needs no temporary texts. A null inside a list or map is written as null, not left out.
void AppendJsonText(std::string& out, const Analytics::Value& value) {
    std::visit(
        [&out](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append("null");
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(held ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::string>) {
                AppendEscaped(out, held);
            } else if constexpr (std::is_same_v<T, Analytics::Enumerated>) {
                AppendEscaped(out, held.name);
            } else if constexpr (std::is_same_v<T, Analytics::List>) {
                out.push_back('[');
                for (std::size_t i = 0; i < held.size(); ++i) {
                    out.append(i == 0 ? "" : ",");
                    AppendJsonText(out, held[i]);
                }
                out.push_back(']');
            } else if constexpr (std::is_same_v<T, Analytics::Map>) {
                out.push_back('{');
                for (std::size_t i = 0; i < held.size(); ++i) {
                    out.append(i == 0 ? "" : ",");
                    AppendEscaped(out, held[i].first);
                    out.push_back(':');
                    AppendJsonText(out, held[i].second);
                }
                out.push_back('}');
            } else {
                // The numbers end up here, as every other kind has its own branch above; a new
                // kind of value that is not a number needs a branch of its own.
                out.append(ShortestText(held));
            }
        },
        value.data);
}

/// JSON has no infinite or undefined number: such a one travels as null.
JsonValue FiniteJson(double number) {
    return std::isfinite(number) ? JsonValue(number) : JsonValue(nullptr);
}

/// The value as it is: numbers as numbers, an enumeration by its name.
JsonValue RawJson(const Analytics::Value& value) {
    // Each branch may yield a different type, so the lambda names JsonValue as its return type;
    // std::visit needs the same one from all of them.
    return std::visit(
        [](const auto& held) -> JsonValue {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float>) {
                // The float's own shortest digits, not those of the double it widens to.
                return FiniteJson(std::strtod(ShortestText(held).c_str(), nullptr));
            } else if constexpr (std::is_same_v<T, Analytics::Enumerated>) {
                return JsonValue(held.name);
            } else if constexpr (std::is_same_v<T, Analytics::List>) {
                JsonValue items = JsonValue::MakeArray();
                for (const auto& item : held) {
                    items.Push(RawJson(item));
                }
                return items;
            } else if constexpr (std::is_same_v<T, Analytics::Map>) {
                JsonValue members = JsonValue::MakeObject();
                for (const auto& [key, item] : held) {
                    members.Set(key, RawJson(item));
                }
                return members;
            } else if constexpr (std::is_same_v<T, double>) {
                return FiniteJson(held);
            } else {
                // Truth values, texts and whole numbers need no change of form and are passed on
                // as they are.
                return JsonValue(held);
            }
        },
        value.data);
}

JsonValue TextMap(const std::vector<std::pair<std::string, std::string>>& map) {
    JsonValue::Members members;
    members.reserve(map.size());
    for (const auto& [key, text] : map) {
        members.emplace_back(key, JsonValue(text));
    }
    return JsonValue::MakeObject(std::move(members));
}

// Null fields are left out, and each value becomes JSON text. A text field therefore keeps its
// quotes: On is sent with a quotation mark on either side, while a number has none.
std::vector<std::pair<std::string, std::string>> LogData(const Analytics::EventParameters::Fields& fields) {
    std::vector<std::pair<std::string, std::string>> data;
    data.reserve(fields.size());
    for (const auto& field : fields) {
        if (!field.value.IsNull()) {
            data.emplace_back(TitleOf(field.name), Analytics::JsonText(field.value));
        }
    }
    return data;
}

// Builds a list of objects with name, type and value. Only numbers and texts have a type here:
// fields holding null, a truth value, an enumeration, a list or a map are left out.
JsonValue DatabaseParameters(const Analytics::EventParameters::Fields& fields) {
    JsonValue parameters = JsonValue::MakeArray();
    for (const auto& field : fields) {
        const auto typed = [&](std::string_view type, JsonValue value) {
            parameters.Push(JsonValue::MakeObject(
                {{"name", JsonValue(TitleOf(field.name))}, {"type", JsonValue(type)}, {"value", std::move(value)}}));
        };
        // Both widths of floating-point number are declared as double and both widths of integer
        // as long. An infinite or undefined number keeps its double type but carries null as its
        // value.
        if (const auto* single = std::get_if<float>(&field.value.data)) {
            typed("double", RawJson(*single));
        } else if (const auto* wide = std::get_if<double>(&field.value.data)) {
            typed("double", FiniteJson(*wide));
        } else if (const auto* whole = std::get_if<std::int32_t>(&field.value.data)) {
            typed("long", JsonValue(std::int64_t{*whole}));
        } else if (const auto* longer = std::get_if<std::int64_t>(&field.value.data)) {
            typed("long", JsonValue(*longer));
        } else if (const auto* text = std::get_if<std::string>(&field.value.data)) {
            typed("string", JsonValue(*text));
        }
    }
    return parameters;
}

// Unlike the other forms, this one keeps the field names as declared and keeps null fields, as
// JSON nulls.
JsonValue EventSdkBody(const Analytics::EventParameters::Fields& fields) {
    JsonValue body = JsonValue::MakeObject();
    for (const auto& field : fields) {
        body.Set(field.name, RawJson(field.value));
    }
    return body;
}

// The checks run from left to right, so a missing manager or a missing Auth counts as not logged
// in and is never dereferenced.
bool IsLoggedIn() {
    const auto manager = BackendManager::Instance();
    return manager && manager->Auth && manager->Auth->IsLoggedIn;
}

// Without a backend service or a logged-in player the event is dropped here, not kept for later.
// The other services still get theirs, since LogEvent goes on regardless.
void WriteToBackend(const std::string& snakeName, const Analytics::EventParameters::Fields& fields) {
    auto* backend = Engine::Provided<Engine::BackendService>();
    if (backend == nullptr || !IsLoggedIn()) {
        return;
    }
    JsonValue body = JsonValue::MakeObject();
    for (const auto& field : fields) {
        if (!field.value.IsNull()) {
            body.Set(TitleOf(field.name), RawJson(field.value));
        }
    }
    // The callback holds its own copy of the name, so it does not depend on the caller's string
    // still existing when the result comes. A failure is only logged; nothing is sent again.
    backend->WritePlayerEvent(snakeName, body.Dump(), [snakeName](const auto& result) {
        if (result.Succeeded()) {
            Engine::Log::Info("Player event " + snakeName + " written");
        } else {
            Engine::Log::Info("Player event " + snakeName + " not written: " + result.failure);
        }
    });
}

// Each provider is a bit in the mask, so one event can go to any combination of them.
constexpr bool Has(unsigned log, Analytics::Log provider) {
    return (log & static_cast<unsigned>(provider)) != 0;
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// An amount without a currency gives an empty text, so callers need not check for one.
std::string CurrencyName(const Mercantile::CurrencyAmount& amount) {
    return amount.currency ? amount.currency->Name() : std::string();
}

}  // namespace

// Null fields are left out and the others keep their order. The names are either title-cased
// through the shared cache or left as declared.
Analytics::Map Analytics::EventParameters::ToDictionary(const EventParameters& parameters, bool titleCaseFields) {
    Map map;
    for (auto& field : parameters.GetFields()) {
        if (!field.value.IsNull()) {
            map.emplace_back(titleCaseFields ? TitleOf(field.name) : std::string(field.name), std::move(field.value));
        }
    }
    return map;
}

// Goes through ToDictionary, so null fields are missing here too; each value is then written as
// JSON text, with quotes around texts.
std::vector<std::pair<std::string, std::string>> Analytics::EventParameters::GetDictionaryLogData(
    bool titleCase) const {
    std::vector<std::pair<std::string, std::string>> data;
    for (const auto& [key, value] : ToDictionary(*this, titleCase)) {
        data.emplace_back(key, JsonText(value));
    }
    return data;
}

JsonValue Analytics::EventParameters::GetDatabaseParameters() const {
    return DatabaseParameters(GetFields());
}

JsonValue Analytics::EventParameters::GetEventSdkBody() const {
    return EventSdkBody(GetFields());
}

std::string Analytics::JsonText(const Value& value) {
    std::string text;
    AppendJsonText(text, value);
    return text;
}

// Uses the shortest form, so a whole amount has no decimal point: 100.0 becomes 100.
std::string Analytics::AmountText(double amount) {
    return ShortestText(amount);
}

// Starts the statistics service but leaves the hub closed, even if it was open before. Events are
// dropped until MarkInitialized is called, so that call has to come after this one.
void Analytics::Initialize() {
    AnalyticsServices::Call(AnalyticsSdk::Statistics, "start", "",
                            JsonValue::MakeObject({{"crashReporting", true}, {"logLevel", "verbose"}}));
    State().initialized = false;
}

bool Analytics::IsInitialized() {
    return State().initialized;
}

void Analytics::MarkInitialized() {
    State().initialized = true;
}

// The mask in log chooses who gets the event. The backend, attribution and database services get
// the snake-case name; statistics, the event SDK and the social services get the name as given.
void Analytics::LogEvent(std::string_view name, const EventParameters& parameters, unsigned log) {
    if (!State().initialized) {
        return;
    }
    const std::string snakeName = Core::TitleToSnake(name);
    const EventParameters::Fields fields = parameters.GetFields();
    // Made once and shared by the statistics, attribution and social services, which all take the
    // same title-cased names with values as JSON text.
    const auto logData = LogData(fields);
    if (Has(log, Log::Backend)) {
        WriteToBackend(snakeName, fields);
    }
    if (Has(log, Log::Stats)) {
        AnalyticsServices::Call(AnalyticsSdk::Statistics, "event", name, TextMap(logData));
    }
    if (Has(log, Log::Attribution)) {
        AnalyticsServices::Call(AnalyticsSdk::Attribution, "event", snakeName, TextMap(logData));
    }
    if (Has(log, Log::Database)) {
        // Only std::runtime_error and what derives from it is held back. Any other exception
        // leaves LogEvent, and the event SDK and social calls below would then not be made.
        try {
            AnalyticsServices::Call(AnalyticsSdk::Database, "event", snakeName, DatabaseParameters(fields));
        } catch (const std::runtime_error& failure) {
            // The database service's own failures are no reason to keep the event from the others.
        }
    }
    if (Has(log, Log::EventSdk)) {
        AnalyticsServices::Call(AnalyticsSdk::EventSdk, "event", name, EventSdkBody(fields));
    }
    if (Has(log, Log::Social)) {
        // A completed transaction is reported as a purchase, which takes the data without the
        // event name. The comparison is with the name as given, not its snake-case form.
        if (name == "transactionCompleted") {
            SocialAnalytics::LogPurchase(logData);
        } else {
            SocialAnalytics::LogEvent(name, logData);
        }
    }
}

void Analytics::RegisterAd(const std::string& service, bool completed) {
    AdEventParameters parameters;
    parameters.completed = completed ? "True" : "False";
    parameters.service = service;
    LogEvent(AdViewed, parameters);
}

void Analytics::RegisterSpending(std::string_view itemGroup, std::string_view item,
                                 const Mercantile::CurrencyAmount& price) {
    SpendEventParameters parameters;
    parameters.itemType = "Ware";
    parameters.itemGroup = std::string(itemGroup);
    parameters.item = std::string(item);
    parameters.spentAmount = AmountText(price.value);
    parameters.spentCurrency = CurrencyName(price);
    LogEvent(Spend, parameters);
}

// The price is not passed in but read from the ticket manager at the time of the call. The
// challenge manager and its ticket manager must both exist by then, as neither is checked.
void Analytics::RegisterSpending(const CharacterProfile& challenger) {
    SpendEventParameters parameters;
    parameters.itemType = "Challenge";
    parameters.item = challenger.Name();
    const Mercantile::CurrencyAmount price = ChallengeManager::Instance()->ticketManager->TicketPrice();
    parameters.spentAmount = AmountText(price.value);
    parameters.spentCurrency = CurrencyName(price);
    LogEvent(Spend, parameters);
}

// For kinds of item other than the fixed Ware and Challenge: the caller names the type, and no
// item group is set.
void Analytics::RegisterSpendingOn(std::string_view itemType, std::string_view item,
                                   const Mercantile::CurrencyAmount& price) {
    SpendEventParameters parameters;
    parameters.itemType = std::string(itemType);
    parameters.item = std::string(item);
    parameters.spentAmount = AmountText(price.value);
    parameters.spentCurrency = CurrencyName(price);
    LogEvent(Spend, parameters);
}

// Only the Spend name gives a spending event; any other name is logged as Earn, with the item as
// the provider.
void Analytics::RegisterExchange(std::string_view eventName, const std::string& item,
                                 const Mercantile::CurrencyAmount& amount) {
    // The currency's full content name: a stable form apart from its bare name, the same in both events.
    const std::string currency = amount.currency ? amount.currency->ContentName() : std::string();
    if (eventName == Spend) {
        SpendEventParameters parameters;
        parameters.itemType = "Exchange";
        parameters.item = item;
        parameters.spentAmount = AmountText(amount.value);
        parameters.spentCurrency = currency;
        LogEvent(Spend, parameters);
    } else {
        EarnEventParameters parameters;
        parameters.providerType = "Exchange";
        parameters.provider = item;
        parameters.earnedAmount = AmountText(amount.value);
        parameters.earnedCurrency = currency;
        LogEvent(Earn, parameters);
    }
}

// The group and the provider may each be absent, and are handed on that way rather than as empty
// texts.
void Analytics::RegisterEarning(std::string_view providerType, std::optional<std::string> providerGroup,
                                std::optional<std::string> provider, const Mercantile::CurrencyAmount& amount) {
    EarnEventParameters parameters;
    parameters.providerType = std::string(providerType);
    parameters.providerGroup = std::move(providerGroup);
    parameters.provider = std::move(provider);
    parameters.earnedAmount = AmountText(amount.value);
    parameters.earnedCurrency = CurrencyName(amount);
    LogEvent(Earn, parameters);
}

void Analytics::RegisterStartChallenge(const CharacterProfile& challenger) {
    ChallengeBegunEventParameters parameters;
    parameters.challenger = challenger.Name();
    LogEvent(Challenge, parameters);
}

// Describes the finished game from the player's side: the outcome, the opponent, and the player's
// own rank and score.
void Analytics::RegisterEndChallenge(const GameResults& results) {
    const Engine::Ref<Profile> player(&ChallengeManager::Player());
    ChallengeEndEventParameters parameters;
    const bool won = results.IsWinner(player);
    // Winning is tested first, so a forfeited game that the player won counts as Win; Forfeit is
    // for one the player did not win.
    parameters.gameResult = won ? "Win" : results.isForfeited ? "Forfeit" : "Loss";
    // The opponent is whoever stands on the other side: the first of the losers if the player won,
    // otherwise the winner. A won game with no losers has no opponent, and the challenger and
    // level then stay unset.
    const Engine::Ref<Profile> challenger =
        won ? (results.losers.empty() ? Engine::Ref<Profile>() : results.losers.front().profile)
            : results.winner.profile;
    if (challenger) {
        parameters.challenger = challenger->Name();
        // Only a CharacterProfile has the level wanted here; for another kind of profile the cast
        // gives null and just the name is sent.
        if (const auto* profile = dynamic_cast<const CharacterProfile*>(&*challenger)) {
            parameters.level = std::to_string(profile->level);
        }
    }
    const PlayerGameResult own = results.GetPlayerGameResult(player);
    parameters.turns = std::to_string(results.numberOfTurns);
    parameters.rank = std::to_string(own.rank);
    parameters.score = std::to_string(own.score);
    // The cast drops any fraction rather than rounding, so 83.7 is sent as 83.
    parameters.time = std::to_string(static_cast<int>(results.timeTaken));
    LogEvent(ChallengeCompleted, parameters);
}

void Analytics::RegisterLevelUp(int newLevel) {
    LevelUpEventParameters parameters;
    parameters.level = std::to_string(newLevel);
    LogEvent(LevelUp, parameters);
}

void Analytics::RegisterUnlockPowerup(const Powerup& powerup) {
    UnlockPowerupEventParameters parameters;
    parameters.powerupName = powerup.powerupName;
    LogEvent(UnlockPowerup, parameters);
}

void Analytics::RegisterSettings(const GameSettings& settings) {
    static constexpr std::array<const char*, 3> kQualities = {"Low", "Medium", "High"};
    SettingsEventParameters parameters;
    parameters.sound = OnOff(settings.sfx);
    parameters.music = OnOff(settings.music);
    // The setting serves as an index: 0 is Low and 2 is High. A negative value turns into a huge
    // unsigned one, so it fails the range test like any other value outside the table and is sent
    // as High.
    const auto quality = static_cast<std::size_t>(settings.quality);
    parameters.quality = quality < kQualities.size() ? kQualities[quality] : kQualities.back();
    // With no language chosen, English is reported.
    parameters.language = settings.language ? settings.language->Name() : std::string("English");
    LogEvent(Settings, parameters);
}

// Starts a timed event under the name of the page's node. RegisterPageClosed ends it under the
// same name, so the node must not be renamed while the page is open. Neither call looks at the
// open flag.
void Analytics::RegisterPageOpened(const Tamsel::Page& page) {
    AnalyticsServices::Call(AnalyticsSdk::Statistics, "timedEventStart", page.GetNode().Name(),
                            JsonValue::MakeObject());
}

void Analytics::RegisterPageClosed(const Tamsel::Page& page) {
    AnalyticsServices::Call(AnalyticsSdk::Statistics, "timedEventEnd", page.GetNode().Name(), JsonValue::MakeObject());
}

// Ordinary log lines are ignored. For an error the class is the part of the condition before its
// first colon, so "IOError: disk full" gives IOError; without a colon the whole condition is used.
// The stack trace is sent as the message.
void Analytics::LogCallback(std::string_view condition, std::string_view stackTrace, bool isErrorOrException) {
    if (isErrorOrException) {
        ReportError("CE00562", stackTrace, condition.substr(0, condition.find(':')));
    }
}

// Does not look at the open flag, so errors from before MarkInitialized are passed on too.
void Analytics::ReportError(std::string_view errorId, std::string_view message, std::string_view errorClass) {
    AnalyticsServices::Call(
        AnalyticsSdk::Statistics, "error", errorId,
        JsonValue::MakeObject({{"message", JsonValue(message)}, {"errorClass", JsonValue(errorClass)}}));
}
