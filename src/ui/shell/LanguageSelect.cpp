/*
 * Lets the player pick one language from a group of choices. A tap stores the language in the
 * LocalizationManager. Each choice then reads the current one back and compares it with its own,
 * so none keeps a selected state.
 */
#include "ui/shell/LanguageSelect.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LocalizationManager.h"

ULVARO_REGISTER(LanguageSelect);

void LanguageSelect::Describe(Engine::TypeBuilder<LanguageSelect>& type) {
    type.Field("text", &LanguageSelect::text)
        .Field("language", &LanguageSelect::language)
        .Field("unselectedMaterial", &LanguageSelect::unselectedMaterial)
        .Field("selectedMaterial", &LanguageSelect::selectedMaterial)
        .Field("chosenMark", &LanguageSelect::chosenMark)
        .Method("OnTapSelect", &LanguageSelect::OnTapSelect);
}

void LanguageSelect::UpdateDisplay() {
    const auto manager = LocalizationManager::Instance()->GetNode().Find<Redadaz::LanguageManager>();
    const bool isChosen = manager->GetLanguage() == language;
    text->material = isChosen ? selectedMaterial : unselectedMaterial;
    if (chosenMark) {
        chosenMark->SetActive(isChosen);
    }
}

void LanguageSelect::OnTapSelect() {
    LocalizationManager::Instance()->SetLanguage(language);
    // Covers the tapped choice and the one that was current before, which must lose its mark. This
    // comes after SetLanguage, because UpdateDisplay reads the new language.
    for (const auto& choice : GetNode().Parent()->FindAllBelow<LanguageSelect>()) {
        choice->UpdateDisplay();
    }
}
