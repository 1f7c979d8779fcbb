#pragma once

#include <string_view>

namespace Server::Geo {

struct Country {
    std::string_view code;
    std::string_view name;
    bool eu = false;
};

/// The country of a two-letter ISO 3166 code, in capitals; null for a code that names none.
const Country* FindCountry(std::string_view code);

}  // namespace Server::Geo
