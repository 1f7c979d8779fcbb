/*
 * Builds the query addresses that the boards fetch from and send to, and supplies the country code
 * for them. Parameters are stored raw and encoded only when the address is built, so callers must
 * not encode them first.
 */
#include "online/leaderboard/Leaderboard.h"

#include "engine/base/Format.h"
#include "online/location/LocationManager.h"

namespace Stands {

void Url::SetParameter(const std::string& key, const std::string& value) {
    for (Parameter& parameter : parameters) {
        if (parameter.key == key) {
            // Replacing in place lets the country be set before each fetch without the address
            // growing.
            parameter.value = value;
            return;
        }
    }
    parameters.push_back({key, value});
}

std::string Url::BuildUrl() const {
    if (parameters.empty())
        return url;
    std::string built = url + "?";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            built += "&";
        built += Encode(parameters[i].key) + "=" + Encode(parameters[i].value);
    }
    return built;
}

std::string Url::Encode(const std::string& text) {
    std::string encoded;
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up format as two digits: "é" in UTF-8 becomes
        // "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += c;
        } else {
            encoded += Engine::Format("%{:02X}", static_cast<unsigned>(byte));
        }
    }
    return encoded;
}

std::string CurrentCountryCode() {
    const auto location = LocationManager::Instance();
    return location ? location->Information().countryCode : std::string();
}

}  // namespace Stands
