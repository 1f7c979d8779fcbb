/*
 * Looks up a level's written numeral in a table read from content, through the instance that
 * `Initialize` records, which must therefore have run before `Get`.
 */
#include "ui/widgets/Numerals.h"

#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"

void Numerals::Numeral::Describe(Engine::TypeBuilder<Numeral>& type) {
    type.Field("value", &Numeral::value, Redadaz::TranslateField{});
}

ULVARO_REGISTER(Numerals);

void Numerals::Describe(Engine::TypeBuilder<Numerals>& type) {
    type.Base<Singleton>().Field("numerals", &Numerals::numerals);
}

// The cast turns a negative index into a huge one, so `at` throws for it too.
const std::string& Numerals::Get(int index) {
    return Instance->numerals.at(static_cast<std::size_t>(index)).value;
}
