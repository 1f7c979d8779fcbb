/*
 * Puts one chosen language over the game's written English and takes it off again. SetLanguage
 * first lets originals put the written texts back, then goes through labels, rich texts, component
 * fields and asset fields, handing each to originals.Rewrite with a rule that calls Translate.
 * Originals works out the English of a target, so a translation is not translated again. The
 * language member is read when a rule runs, so it must be set before any rewriting starts.
 */
#include "foundation/localization/LanguageManager.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/core/Texts.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LanguageCode.h"
#include "foundation/localization/TranslateField.h"

namespace Redadaz {
namespace {

using Engine::Ref;

template <class T>
std::vector<Ref<T>> NotExcluded() {
    // Inactive labels are taken too, because nothing here runs again when a closed menu opens
    // later.
    auto labels = Engine::FindAllInScene<T>(Engine::Include::Inactive);
    std::erase_if(labels, [](const Ref<T>& label) {
        return Core::GetComponentInParents<ExcludeFromTranslation>(*label) != nullptr;
    });
    return labels;
}

}  // namespace

ULVARO_REGISTER(ExcludeFromTranslation);
ULVARO_REGISTER(LanguageManager);

void OverrideTranslateFields::Describe(Engine::TypeBuilder<OverrideTranslateFields>& type) {
    type.Field("assemblyName", &OverrideTranslateFields::assemblyName)
        .Field("className", &OverrideTranslateFields::className)
        .Field("fieldName", &OverrideTranslateFields::fieldName);
}

void ExcludeFromTranslation::Describe(Engine::TypeBuilder<ExcludeFromTranslation>& /*type*/) {}

void LanguageManager::Describe(Engine::TypeBuilder<LanguageManager>& type) {
    // Only the settings are described. The current language, the originals and the found fields
    // are runtime state and stay out.
    type.Field("skipNumbers", &LanguageManager::skipNumbers)
        .Field("autoTranslateLanguages", &LanguageManager::autoTranslateLanguages)
        .Field("forceTranslateFields", &LanguageManager::forceTranslateFields)
        .Method("SetLanguage", &LanguageManager::SetLanguage, Zekko::TestHookAttribute{"Set Language"})
        .Method("GetAllTemplates", &LanguageManager::GetAllTemplates,
                Zekko::TestHookAttribute{.executeInEditor = true});
}

void LanguageManager::SetLanguage(Ref<Language> newLanguage) {
    if (newLanguage != language) {
        // Changed first, so that a label which a listener rewrites during the reset gets the new language.
        language = newLanguage;
        // ApplyLanguage alone would not reach everything: a label that has come under an
        // ExcludeFromTranslation since the last change would stay in the old language.
        ResetAllTranslatedObjects();
        ApplyLanguage();
    }
}

void LanguageManager::ApplyLanguage() {
    // When SetLanguage was given an empty language, the reset has already been done and this one
    // finds little or nothing. It matters when ApplyLanguage is called by itself.
    if (!language) {
        ResetAllTranslatedObjects();
        return;
    }
    ApplyAllUIText();
    ApplyAllRichText();
    ApplyAllComponentText();
    ApplyAllAssetText();
}

void LanguageManager::TranslateToDeviceLanguage() {
    const std::string code = LanguageCode::GetCode(Engine::Shared<Engine::Device>().language);
    const auto match = std::ranges::find(autoTranslateLanguages, code, &Language::languageCode);
    // An unknown device language gives an empty code. Without the first test it would match a
    // listed language whose own code is empty.
    if (!code.empty() && match != autoTranslateLanguages.end()) {
        SetLanguage(*match);
        // The listeners are told after the texts have changed, and also when SetLanguage did
        // nothing because the language was already in effect.
        TriggerAutoTranslateListeners(*match);
    }
}

std::string LanguageManager::Translate(std::string_view phrase) const {
    return language ? language->Translate(phrase) : std::string(phrase);
}

FontMaterial LanguageManager::Translate(Ref<Engine::Font> font, Ref<Engine::Material> material) const {
    if (language) {
        for (const RichTextFontConversion& conversion : language->richTextFontConversions) {
            // The first conversion from this font decides. With no match, or with no language,
            // font and material come back as given.
            if (conversion.from == font) {
                return {conversion.to, conversion.GetCorrespondingMaterial(material)};
            }
        }
    }
    return {font, material};
}

void LanguageManager::TranslateText(Engine::Text& text) {
    if (!language) {
        return;
    }
    originals.Rewrite(text, PhraseRule(), [this](FontMaterial look) {
        for (const StandardFontConversion& conversion : language->standardFontConversions) {
            // Each conversion works on the result of the one before: with A to B listed ahead of B
            // to C, font A ends as C, and in the opposite order as B. The material is not touched.
            look.font = conversion.from == look.font ? conversion.to : look.font;
        }
        return look;
    });
}

void LanguageManager::TranslateRichText(Engine::RichText& text) {
    // A skipped number keeps its font as well as its text, since the whole rewrite is left out.
    if (!language || (skipNumbers && Core::IsNumeric(text.GetText()))) {
        return;
    }
    originals.Rewrite(text, PhraseRule(), [this](FontMaterial look) {
        for (const RichTextFontConversion& conversion : language->richTextFontConversions) {
            if (conversion.from == look.font) {
                // The font changes even if the conversion has no material to offer; the present
                // material then stays in place of an empty one.
                const auto material = conversion.GetCorrespondingMaterial(look.material);
                look = {conversion.to, material ? material : look.material};
            }
        }
        return look;
    });
}

void LanguageManager::TriggerAutoTranslateListeners(Ref<Language> chosen) const {
    listeners.Trigger(&AutoTranslateListener::OnAutoTranslated, chosen);
}

std::vector<Ref<Engine::Text>> LanguageManager::GetTranslatableTexts() {
    return NotExcluded<Engine::Text>();
}

std::vector<Ref<Engine::RichText>> LanguageManager::GetTranslatableRichTexts() {
    return NotExcluded<Engine::RichText>();
}

const FieldMap& LanguageManager::GetTranslatableComponentFields() {
    // A language can be applied before WhenStarted has run. The fields are then found on this
    // first request.
    if (!componentTranslatableFields) {
        FindTranslatableComponentFields();
    }
    return *componentTranslatableFields;
}

const FieldMap& LanguageManager::GetTranslatableAssetFields() {
    if (!assetTranslatableFields) {
        FindTranslatableAssetFields();
    }
    return *assetTranslatableFields;
}

FieldMap LanguageManager::GetTranslatableFieldsInSerializable(Engine::Object& object) const {
    return FindTextFields(object, [this](const Engine::Field& field) { return ShouldTranslateField(field); });
}

bool LanguageManager::ShouldTranslateField(const Engine::Field& field) const {
    // Either is enough: the attribute in the code, or an entry in forceTranslateFields for a field
    // that carries none.
    return field.Attribute<TranslateField>() != nullptr || IsForceTranslated(field);
}

bool LanguageManager::IsForceTranslated(const Engine::Field& field) const {
    return std::ranges::any_of(forceTranslateFields, [&](const OverrideTranslateFields& forced) {
        // The class compared is the one that declares the field, so an inherited field must be
        // listed under the full name of the base class, not of the derived one.
        return forced.fieldName == field.name && forced.className == field.declaringType->fullName;
    });
}

std::vector<std::string> LanguageManager::GetTranslatablePhrases() {
    std::vector<std::string> phrases;
    // Texts are taken as they stand at the moment, so call this while no language is in effect to
    // gather the English phrases.
    const auto collect = [&](const std::string& phrase) {
        if (Core::IsAlphabetic(phrase)) {
            Core::AddUnique(phrases, phrase);
        }
    };
    for (const auto& text : GetTranslatableTexts()) {
        collect(text->GetText());
    }
    for (const auto& text : GetTranslatableRichTexts()) {
        collect(text->GetText());
    }
    // The getters may fill the maps right here. Both addresses stay good through the loop, because
    // a getter does not replace a map that exists.
    for (const FieldMap* fields : {&GetTranslatableComponentFields(), &GetTranslatableAssetFields()}) {
        for (const FieldHolder& holder : fields->AllValues()) {
            // Edit serves only for reading here: collect takes the text as const and leaves it
            // unchanged.
            holder.Edit(collect);
        }
    }
    return phrases;
}

void LanguageManager::GetAllTemplates() {
    // The result is one sum: 120 components in the scene and 30 on templates log 150.
    Engine::Log::Info(std::to_string(Engine::FindAllInScene<Component>(Engine::Include::Inactive).size() +
                                     Engine::Content().TemplateComponents<Component>().size()));
}

void LanguageManager::WhenStarted() {
    // Both searches run even if a getter has already filled the maps. Replacing a map loses no
    // English, because originals keeps a holder and a text of its own for each field written.
    FindTranslatableComponentFields();
    FindTranslatableAssetFields();
}

void LanguageManager::ApplyAllUIText() {
    for (const auto& text : GetTranslatableTexts()) {
        TranslateText(*text);
    }
}

void LanguageManager::ApplyAllRichText() {
    for (const auto& text : GetTranslatableRichTexts()) {
        TranslateRichText(*text);
    }
}

void LanguageManager::ApplyFields(const FieldMap& fields) {
    for (const FieldHolder& holder : fields.AllValues()) {
        // A field holds only a text, so no rule for font and material is passed.
        originals.Rewrite(holder, PhraseRule());
    }
}

void LanguageManager::FindTranslatableComponentFields() {
    // Starting from a new map keeps a repeated search from adding to the earlier finds.
    componentTranslatableFields.emplace();
    for (const auto& component : Engine::FindAllInScene<Component>(Engine::Include::Inactive)) {
        componentTranslatableFields->AddRange(GetTranslatableFieldsInSerializable(*component));
    }
}

void LanguageManager::FindTranslatableAssetFields() {
    assetTranslatableFields.emplace();
    for (const auto& asset : Engine::Content().Assets<Engine::Asset>()) {
        assetTranslatableFields->AddRange(GetTranslatableFieldsInSerializable(*asset));
    }
}

Originals::TextRule LanguageManager::PhraseRule() const {
    // The rule captures the manager, not the language, so it follows a later change of language.
    // It must not outlive the manager.
    return [this](const std::string& phrase) { return Translate(phrase); };
}

}  // namespace Redadaz
