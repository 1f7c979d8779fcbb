#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

/// The countries' names by their two-letter codes, in the game's language: the lookup gives a country's name in English
/// alone.
class CountryNames : public Engine::Asset {
public:
    struct Country {
        static void Describe(Engine::TypeBuilder<Country>& type);

        std::string code;
        std::string name;
    };

    static void Describe(Engine::TypeBuilder<CountryNames>& type);

    /// The name of the country with `code`, or `otherwise` for a code that the list does not hold.
    std::string_view NameOf(std::string_view code, std::string_view otherwise) const;

private:
    std::vector<Country> countries;
};
