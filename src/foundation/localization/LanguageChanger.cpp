/*
 * Once after each enabling, translates the rich text and subscribes to its later changes. The work
 * waits for a late frame in which a language manager exists.
 */
#include "foundation/localization/LanguageChanger.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/localization/LanguageManager.h"
#include "foundation/localization/Translator.h"

namespace Redadaz {

ULVARO_REGISTER(LanguageChanger);
ULVARO_REGISTER(RichTextMaterialMap);

void LanguageChanger::Describe(Engine::TypeBuilder<LanguageChanger>& /*type*/) {}

void LanguageChanger::EachLateFrame() {
    // Without a manager `update` stays set, so the next late frame tries again.
    if (!update || !Translator::LanguageManager()) {
        return;
    }
    update = false;
    if (Core::GetComponentInParents<ExcludeFromTranslation>(*this)) {
        return;
    }
    const auto text = GetNode().Find<Engine::RichText>();
    const auto translate = [text] {
        // Asks for the manager at each change, because it may be gone by then.
        if (const auto manager = Translator::LanguageManager()) {
            manager->TranslateRichText(*text);
        }
    };
    // Every enabling comes through here, and without the removal each would add one more
    // translation per change.
    text->textChanged.RemoveAll(*this);
    text->textChanged.Add(*this, translate);
    // The event reports only later changes, so the present text needs its own call.
    translate();
}

void RichTextMaterialMap::Describe(Engine::TypeBuilder<RichTextMaterialMap>& /*type*/) {}

}  // namespace Redadaz
