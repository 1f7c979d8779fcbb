/*
 * Finds a country's display name by comparing its code exactly with those in an asset's list.
 */
#include "online/location/CountryNames.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"

ULVARO_REGISTER(CountryNames);

void CountryNames::Country::Describe(Engine::TypeBuilder<Country>& type) {
    type.Field("code", &Country::code).Field("name", &Country::name, Redadaz::TranslateField{});
}

void CountryNames::Describe(Engine::TypeBuilder<CountryNames>& type) {
    type.Field("countries", &CountryNames::countries);
}

// The view points into the list or at the caller's `otherwise`, so it must not outlive whichever
// of them it came from.
std::string_view CountryNames::NameOf(std::string_view code, std::string_view otherwise) const {
    const auto found = std::ranges::find(countries, code, &Country::code);
    return found != countries.end() ? std::string_view(found->name) : otherwise;
}
