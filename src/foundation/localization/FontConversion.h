#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Engine {
class Font;
class Material;
}  // namespace Engine

namespace Redadaz {

struct FontMaterial {
    bool operator==(const FontMaterial&) const = default;

    Engine::Ref<Engine::Font> font;
    Engine::Ref<Engine::Material> material;
};

/// A font that a language puts in the place of another, in plain texts.
struct StandardFontConversion {
    static void Describe(Engine::TypeBuilder<StandardFontConversion>& type);

    Engine::Ref<Engine::Font> from;
    Engine::Ref<Engine::Font> to;
};

/// The same for rich texts, with the materials that were made for the new font.
struct RichTextFontConversion : StandardFontConversion {
    static void Describe(Engine::TypeBuilder<RichTextFontConversion>& type);

    /// The first whose name ends in the last word of the given one's name, or empty.
    Engine::Ref<Engine::Material> GetCorrespondingMaterial(Engine::Ref<Engine::Material> fromMaterial) const;

    std::vector<Engine::Ref<Engine::Material>> toMaterials;
};

}  // namespace Redadaz
