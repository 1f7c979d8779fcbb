/*
 * Describes font replacements to the reflection and picks the material that suits a replaced font.
 * The pick goes by name alone, so materials of both fonts must share their last word.
 */
#include "foundation/localization/FontConversion.h"

#include "engine/base/Letters.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Material.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Texts.h"

namespace Redadaz {

void StandardFontConversion::Describe(Engine::TypeBuilder<StandardFontConversion>& type) {
    type.Field("from", &StandardFontConversion::from).Field("to", &StandardFontConversion::to);
}

void RichTextFontConversion::Describe(Engine::TypeBuilder<RichTextFontConversion>& type) {
    type.Base<StandardFontConversion>().Field("toMaterials", &RichTextFontConversion::toMaterials);
}

Engine::Ref<Engine::Material> RichTextFontConversion::GetCorrespondingMaterial(
    Engine::Ref<Engine::Material> fromMaterial) const {
    if (!fromMaterial) {
        return nullptr;
    }
    // "Title Font Outline" gives "outline", which fits "New Font Outline" in any letter case. A
    // name without a space is used whole.
    const std::string key = Core::FromLast(Engine::ToLower(fromMaterial->Name()), " ");
    for (const auto& material : toMaterials) {
        // Compares only the end of the name, so the order of `toMaterials` decides between several
        // that fit.
        if (Engine::ToLower(material->Name()).ends_with(key)) {
            return material;
        }
    }
    return nullptr;
}

}  // namespace Redadaz
