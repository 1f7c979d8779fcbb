#pragma once

#include <string>
#include <string_view>

#include "foundation/localization/FontConversion.h"

namespace Redadaz {

class LanguageManager;

/// Translates for code that builds a text itself. With no manager in the scene, everything comes back as it is.
class Translator {
public:
    static Engine::Ref<Redadaz::LanguageManager> LanguageManager();

    static std::string Translate(std::string_view phrase);
    static FontMaterial Translate(Engine::Ref<Engine::Font> font, Engine::Ref<Engine::Material> material);
};

}  // namespace Redadaz
