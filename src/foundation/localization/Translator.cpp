/*
 * Passes translation requests on to the scene's LanguageManager, which it finds on first use and
 * keeps in a static reference for both Translate overloads.
 */
#include "foundation/localization/Translator.h"

#include "engine/scene/Scene.h"
#include "foundation/localization/LanguageManager.h"

namespace Redadaz {

Engine::Ref<Redadaz::LanguageManager> Translator::LanguageManager() {
    static Engine::Ref<Redadaz::LanguageManager> languageManager;
    // The reference is also empty once the manager is destroyed, and a later one is then found.
    // While there is none, each call searches again.
    if (!languageManager) {
        languageManager = Engine::FindInScene<Redadaz::LanguageManager>();
    }
    return languageManager;
}

std::string Translator::Translate(std::string_view phrase) {
    const auto manager = LanguageManager();
    return manager ? manager->Translate(phrase) : std::string(phrase);
}

FontMaterial Translator::Translate(Engine::Ref<Engine::Font> font, Engine::Ref<Engine::Material> material) {
    const auto manager = LanguageManager();
    return manager ? manager->Translate(font, material) : FontMaterial{font, material};
}

}  // namespace Redadaz
