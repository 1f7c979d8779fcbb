/*
 * Learns the player's country from a geolocation service and tells listeners when it changes.
 * Initialize finds the storage, AfterInitialized reads the former answer from it, and WhenStarted
 * asks again only if that answer is older than the configured hours. A reply passes through
 * LocationRequestComplete, which parses, checks and stamps it, and then CheckLocationChanged,
 * which stores it and reports a new place. A reply refused on the way leaves the former location
 * and its time as they were.
 */
#include "online/location/LocationManager.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/JsonValue.h"
#include "online/leaderboard/Request.h"

ULVARO_REGISTER(LocationManager);

namespace {

/// Ticks of 100 ns from year 1 to 1970.
constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// A double, so that an age divided by it keeps its fraction: 54,000,000,000 ticks are 1.5 hours.
constexpr double kTicksPerHour = 3600.0 * kTicksPerSecond;

// What isupper accepts depends on the locale, so the tests against 0x80 keep the letters to ASCII.
// "DE" passes; "de", "D" and "DEU" do not.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) != 0 &&
           std::isupper(static_cast<unsigned char>(code[1])) != 0 && static_cast<unsigned char>(code[0]) < 0x80 &&
           static_cast<unsigned char>(code[1]) < 0x80;
}

/// At most `bytes` bytes, never ending inside a character.
std::string CutText(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to where one
    // begins. Two characters of two bytes each, cut at 3, give end 2 and one whole character.
    // Reading text[end] is within bounds because the text is longer than `bytes`.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
        --end;
    return text.substr(0, end);
}

}  // namespace

void LocationManager::Describe(Engine::TypeBuilder<LocationManager>& type) {
    type.Base<ManagerBase>()
        .Field("url", &LocationManager::url)
        .Field("requestIntervalHours", &LocationManager::requestIntervalHours)
        .Field("locationStorageProviderObject", &LocationManager::locationStorageProviderObject)
        .Method("RequestLocation", &LocationManager::RequestLocation);
}

// An absent or null member keeps its default, so a result does not yet mean a usable country;
// LocationRequestComplete checks the code itself.
std::optional<LocationManager::IPGeolocationResponse> LocationManager::IPGeolocationResponse::Parse(
    const std::string& json) {
    try {
        const Engine::JsonValue reply = Engine::JsonValue::Parse(json);
        if (!reply.IsObject())
            return std::nullopt;
        IPGeolocationResponse response;
        if (const Engine::JsonValue* code = reply.Find("country_code2"); code != nullptr && !code->IsNull())
            response.country_code2 = code->AsText();
        if (const Engine::JsonValue* name = reply.Find("country_name"); name != nullptr && !name->IsNull())
            response.country_name = name->AsText();
        if (const Engine::JsonValue* isEu = reply.Find("is_eu"); isEu != nullptr && !isEu->IsNull())
            response.is_eu = isEu->AsBool();
        return response;
    } catch (const Engine::JsonError& error) {
        Engine::Log::Warning(Engine::Format("The location reply does not read: {}", error.what()));
        return std::nullopt;
    }
}

LocationInformation LocationManager::IPGeolocationResponse::GetLocationInformation() const {
    // The time stays 0 until LocationRequestComplete has accepted the code and stamps it.
    return {.countryCode = country_code2, .countryName = country_name, .lastUpdated = 0};
}

void LocationManager::Initialize() {
    Manager<LocationManager>::Initialize();
    // The cast gives null for a missing object and for one of another type alike; the later uses
    // test for it and then work from memory alone.
    locationStorageProvider = dynamic_cast<LocationStorageProvider*>(locationStorageProviderObject.Get());
    if (locationStorageProvider == nullptr)
        Engine::Log::Warning("The location manager has no storage for its answers");
}

void LocationManager::AfterInitialized() {
    if (locationStorageProvider != nullptr)
        locationInformation = locationStorageProvider->Location();
}

// Counts local time, not UTC: tm_gmtoff is in seconds east of UTC, so one hour east adds
// 36,000,000,000 ticks. Stored stamps and the present time both come from here, which is what
// makes them comparable; a change of time zone shifts the computed age by the difference.
std::int64_t LocationManager::LocalTicksNow() {
    const double wall = Engine::Time::Wall();
    const auto seconds = static_cast<std::time_t>(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ticks = static_cast<std::int64_t>(wall * static_cast<double>(kTicksPerSecond));
    return kTicksTo1970 + ticks + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

void LocationManager::WhenStarted() {
    const LocationInformation stored =
        locationStorageProvider != nullptr ? locationStorageProvider->Location() : locationInformation;
    // A stamp of 0 gives an age of more than 17 million hours, so a location that was never
    // stamped is asked for under any ordinary interval.
    const double ageHours = static_cast<double>(LocalTicksNow() - stored.lastUpdated) / kTicksPerHour;
    Engine::Log::Info(Engine::Format("The stored location is {} hours old", ageHours));
    if (ageHours > static_cast<double>(requestIntervalHours))
        RequestLocation();
}

void LocationManager::RequestLocation() {
    Engine::Log::Info("Requesting Location");
    Engine::HttpClient* http = Engine::Provided<Engine::HttpClient>();
    if (http == nullptr || url.empty())
        return;
    // OnServer moves this address to the configured server as well, but no token is added, since
    // the call does not go through Request::Get. A failed request changes nothing.
    http->Send({.method = "GET", .url = Request::OnServer(url), .headers = {}, .body = {}},
               Engine::TiedTo(*this, [this](const Engine::HttpResponse& response) {
                   if (response.Succeeded())
                       LocationRequestComplete(response.body);
               }));
}

void LocationManager::LocationRequestComplete(const std::string& json) {
    const std::optional<IPGeolocationResponse> response = IPGeolocationResponse::Parse(json);
    if (!response)
        return;
    LocationInformation received = response->GetLocationInformation();
    // The reply comes from outside: a code that is not a country's two letters would name a board of its own.
    if (!IsCountryCode(received.countryCode)) {
        Engine::Log::Warning("The location reply names no country; the former one stays");
        return;
    }
    received.countryName = CutText(received.countryName, kMaxCountryNameBytes);
    received.lastUpdated = LocalTicksNow();
    // Set before the check, because CheckLocationChanged compares the storage's former answer with
    // this field. The received listeners run afterwards for each accepted reply, whether or not
    // the place changed.
    locationInformation = received;
    CheckLocationChanged();
    LocationReceivedListeners.Trigger(&LocationReceivedListener::OnLocationReceived);
}

void LocationManager::CheckLocationChanged() {
    // This has to be a copy: the next step overwrites the stored value, and the listeners are
    // given both places.
    const LocationInformation old =
        locationStorageProvider != nullptr ? locationStorageProvider->Location() : LocationInformation{};
    // Written even where the place is the same, so that the new time is kept and the next start
    // measures the age from it. Storing before the listeners run also lets them find the new
    // location there.
    if (locationStorageProvider != nullptr)
        locationStorageProvider->Location() = locationInformation;
    if (!SamePlace(old, locationInformation))
        LocationChangedListeners.Trigger(&LocationChangedListener::OnLocationChanged, old, locationInformation);
}

// Only passes the change on: it compares nothing and touches neither the current location nor the
// storage.
void LocationManager::LocationChanged(const LocationInformation& from, const LocationInformation& to) {
    LocationChangedListeners.Trigger(&LocationChangedListener::OnLocationChanged, from, to);
}
