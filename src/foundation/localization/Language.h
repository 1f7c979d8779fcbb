#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/localization/FontConversion.h"

namespace Redadaz {

struct Translation {
    static void Describe(Engine::TypeBuilder<Translation>& type);

    std::string phrase;
    std::string translation;
};

enum class AutoTranslateEngine { PrimaryOnlineTranslator, SecondaryOnlineTranslator };

void Describe(Engine::EnumBuilder<AutoTranslateEngine>& type);

/// What each English phrase is in one language, and the fonts that the language needs.
class Language : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Language>& type);

    /// Looks up the whole phrase in any letter case. One that is blank or unknown comes back as it is.
    std::string Translate(std::string_view phrase) const;
    /// Replaces the translation of exactly this phrase, if there is one.
    void AddTranslation(std::string phrase, std::string translation);
    std::vector<std::string> GetTranslatedPhrases() const;

    std::string languageName;
    std::string languageCode;
    std::vector<StandardFontConversion> standardFontConversions;
    std::vector<RichTextFontConversion> richTextFontConversions;

private:
    /// A phrase may be translated once, in any letter case.
    void WhenLoaded() override;

    std::vector<Translation> translations;
    /// Notes of whoever edits the phrases.
    AutoTranslateEngine autoTranslateEngine = AutoTranslateEngine::PrimaryOnlineTranslator;
    std::string editingFilePath;
    std::int64_t editStartTime = 0;

    /// By the phrase in lower case; empty until it is needed.
    mutable std::unordered_map<std::string, std::string> index;
};

}  // namespace Redadaz
