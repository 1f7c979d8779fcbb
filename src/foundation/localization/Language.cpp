/*
 * Translates phrases through a lookup table that is built from the list of entries on first use.
 * Loading refuses a list with the same phrase twice, so the lookup does not depend on the order of
 * loaded entries. Changing the list empties the table, and the next `Translate` builds it again.
 */
#include "foundation/localization/Language.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Letters.h"
#include "engine/reflection/Reflect.h"

namespace Redadaz {

ULVARO_REGISTER(Language);

void Translation::Describe(Engine::TypeBuilder<Translation>& type) {
    type.Field("phrase", &Translation::phrase).Field("translation", &Translation::translation);
}

void Describe(Engine::EnumBuilder<AutoTranslateEngine>& type) {
    type.Names({"PrimaryOnlineTranslator", "SecondaryOnlineTranslator"});
}

void Language::Describe(Engine::TypeBuilder<Language>& type) {
    type.Field("languageName", &Language::languageName)
        .Field("languageCode", &Language::languageCode)
        .Field("translations", &Language::translations)
        .Field("autoTranslateEngine", &Language::autoTranslateEngine)
        .Field("standardFontConversions", &Language::standardFontConversions)
        .Field("richTextFontConversions", &Language::richTextFontConversions)
        .Field("editingFilePath", &Language::editingFilePath)
        .Field("editStartTime", &Language::editStartTime);
}

void Language::WhenLoaded() {
    std::unordered_map<std::string, std::size_t> firstEntries;
    for (std::size_t i = 0; i < translations.size(); ++i) {
        // `try_emplace` leaves the first position in place, so the message can name both entries,
        // counted from 1. "Play" as the first and "play" as the third entry are reported as
        // entries 1 and 3.
        const auto [first, isNew] = firstEntries.try_emplace(Engine::ToLower(translations[i].phrase), i);
        if (!isNew) {
            throw std::invalid_argument(Engine::Format("translations: '{}' is translated twice, in entries {} and {}",
                                                       translations[i].phrase, first->second + 1, i + 1));
        }
    }
}

std::string Language::Translate(std::string_view phrase) const {
    // The method is const but fills the mutable `index` here. When two phrases differ only in
    // letter case, the earlier entry is kept.
    if (index.empty()) {
        for (const Translation& entry : translations) {
            index.try_emplace(Engine::ToLower(entry.phrase), entry.translation);
        }
    }
    // An empty phrase counts as blank too. Blank phrases come back unchanged even if the list has
    // an entry for them.
    const bool isBlank = phrase.find_first_not_of(" \t\r\n") == std::string_view::npos;
    const auto entry = index.find(Engine::ToLower(phrase));
    return entry == index.end() || isBlank ? std::string(phrase) : entry->second;
}

void Language::AddTranslation(std::string phrase, std::string translation) {
    // Compares the exact letter case, unlike `Translate`. A replaced entry moves to the end of the
    // list.
    if (const auto old = std::ranges::find(translations, phrase, &Translation::phrase); old != translations.end()) {
        translations.erase(old);
    }
    translations.push_back({std::move(phrase), std::move(translation)});
    // Without this, `Translate` would go on answering from the old entries.
    index.clear();
}

std::vector<std::string> Language::GetTranslatedPhrases() const {
    std::vector<std::string> phrases;
    std::ranges::transform(translations, std::back_inserter(phrases), &Translation::phrase);
    return phrases;
}

}  // namespace Redadaz
