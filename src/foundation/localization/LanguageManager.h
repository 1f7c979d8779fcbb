#pragma once

#include <optional>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"
#include "foundation/localization/Originals.h"

namespace Engine {
class RichText;
class Text;
}  // namespace Engine

namespace Redadaz {

class Language;

/// Names a text field that is translated although it is not marked `TranslateField`.
struct OverrideTranslateFields {
    static void Describe(Engine::TypeBuilder<OverrideTranslateFields>& type);

    std::string assemblyName;
    /// The full name of the class that declares the field.
    std::string className;
    std::string fieldName;
};

/// Keeps the labels at and below its node in English, or as the player typed them.
class ExcludeFromTranslation : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ExcludeFromTranslation>& type);
};

/// Puts a language into effect by rewriting the scene's labels and the marked fields of components and assets, and
/// gives them their English back before another language is set and when the scene ends.
///
/// Labels are found anew for each language; fields are found only at the start.
class LanguageManager : public Engine::Component, public Zekko::Testable {
public:
    class AutoTranslateListener {
    public:
        virtual ~AutoTranslateListener() = default;
        virtual void OnAutoTranslated(Engine::Ref<Language> language) = 0;
    };

    static void Describe(Engine::TypeBuilder<LanguageManager>& type);

    /// Empty while the texts are as they were written.
    Engine::Ref<Language> GetLanguage() const { return language; }
    void SetLanguage(Engine::Ref<Language> newLanguage);
    void ApplyLanguage();
    void ResetLanguage() { ResetAllTranslatedObjects(); }
    void ResetAllTranslatedObjects() { originals.Restore(); }
    /// Does nothing unless the device's language is one of those that may be taken from it.
    void TranslateToDeviceLanguage();

    std::string Translate(std::string_view phrase) const;
    FontMaterial Translate(Engine::Ref<Engine::Font> font, Engine::Ref<Engine::Material> material) const;
    void TranslateText(Engine::Text& text);
    void TranslateRichText(Engine::RichText& text);

    void AddAutoTranslateListener(Engine::Ref<AutoTranslateListener> listener) { listeners.Add(listener); }
    void RemoveAutoTranslateListener(Engine::Ref<AutoTranslateListener> listener) { listeners.Remove(listener); }
    void TriggerAutoTranslateListeners(Engine::Ref<Language> chosen) const;

    static std::vector<Engine::Ref<Engine::Text>> GetTranslatableTexts();
    static std::vector<Engine::Ref<Engine::RichText>> GetTranslatableRichTexts();
    const FieldMap& GetTranslatableComponentFields();
    const FieldMap& GetTranslatableAssetFields();
    FieldMap GetTranslatableFieldsInSerializable(Engine::Object& object) const;
    bool ShouldTranslateField(const Engine::Field& field) const;
    bool IsForceTranslated(const Engine::Field& field) const;

    /// Everything that a translator must cover, each phrase once.
    std::vector<std::string> GetTranslatablePhrases();
    /// Logs how many components are loaded, those of templates included.
    void GetAllTemplates();

private:
    void WhenStarted() override;
    void WhenDestroyed() override { ResetAllTranslatedObjects(); }

    void ApplyAllUIText();
    void ApplyAllRichText();
    void ApplyAllComponentText() { ApplyFields(GetTranslatableComponentFields()); }
    void ApplyAllAssetText() { ApplyFields(GetTranslatableAssetFields()); }
    void ApplyFields(const FieldMap& fields);
    void FindTranslatableComponentFields();
    void FindTranslatableAssetFields();
    Originals::TextRule PhraseRule() const;

    /// Leaves alone a rich text that is just a number.
    bool skipNumbers = true;
    std::vector<Engine::Ref<Language>> autoTranslateLanguages;
    std::vector<OverrideTranslateFields> forceTranslateFields;

    Engine::Listeners<AutoTranslateListener> listeners;
    Engine::Ref<Language> language;
    Originals originals;
    std::optional<FieldMap> componentTranslatableFields;
    std::optional<FieldMap> assetTranslatableFields;
};

}  // namespace Redadaz
