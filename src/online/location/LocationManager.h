#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/content/Asset.h"
#include "foundation/core/Manager.h"
#include "goods/player/PlayerRecords.h"

/// Finds the player's country by asking a geolocation address, once a start at most and only when the stored answer is
/// older than `requestIntervalHours`. The answer is kept in the profile. Change listeners hear a new country, received
/// listeners every answer.
class LocationManager : public Manager<LocationManager> {
public:
    /// The reply's members that the game reads. `is_eu` is read and not used.
    struct IPGeolocationResponse {
        std::string country_code2;
        std::string country_name;
        bool is_eu = false;

        /// The reply as the game keeps it; the time is 0. Empty for a text that is not such an object.
        static std::optional<IPGeolocationResponse> Parse(const std::string& json);
        LocationInformation GetLocationInformation() const;
    };

    struct LocationChangedListener {
        virtual ~LocationChangedListener() = default;
        virtual void OnLocationChanged(const LocationInformation& from, const LocationInformation& to) = 0;
    };
    struct LocationReceivedListener {
        virtual ~LocationReceivedListener() = default;
        virtual void OnLocationReceived() = 0;
    };

    /// The longest country name kept, in bytes; a longer one is cut at a character's start.
    static constexpr std::size_t kMaxCountryNameBytes = 64;

    static void Describe(Engine::TypeBuilder<LocationManager>& type);

    void Initialize() override;
    void AfterInitialized() override;

    void RequestLocation();
    void LocationRequestComplete(const std::string& json);
    void CheckLocationChanged();
    /// Nothing calls it.
    void LocationChanged(const LocationInformation& from, const LocationInformation& to);

    void AddLocationChangedListener(Engine::Ref<LocationChangedListener> listener) {
        LocationChangedListeners.Add(listener);
    }
    void RemoveLocationChangedListener(Engine::Ref<LocationChangedListener> listener) {
        LocationChangedListeners.Remove(listener);
    }
    void AddLocationReceivedListener(Engine::Ref<LocationReceivedListener> listener) {
        LocationReceivedListeners.Add(listener);
    }
    void RemoveLocationReceivedListener(Engine::Ref<LocationReceivedListener> listener) {
        LocationReceivedListeners.Remove(listener);
    }

    const LocationInformation& Information() const { return locationInformation; }
    /// The device's local date and time now, in 100-nanosecond ticks since year 1 began.
    static std::int64_t LocalTicksNow();
    /// Two values are the same place when code and name agree; the time is not compared.
    static bool SamePlace(const LocationInformation& a, const LocationInformation& b) {
        return a.countryCode == b.countryCode && a.countryName == b.countryName;
    }

    Engine::Listeners<LocationChangedListener> LocationChangedListeners;
    Engine::Listeners<LocationReceivedListener> LocationReceivedListeners;
    std::string url;
    float requestIntervalHours = 24;
    Engine::Ref<Engine::Asset> locationStorageProviderObject;

private:
    void WhenStarted() override;

    LocationInformation locationInformation;
    LocationStorageProvider* locationStorageProvider = nullptr;
};
