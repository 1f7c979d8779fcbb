#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Material;
}  // namespace Engine

namespace Tamsel {

/// A tint that keeps a picture's shading: the colour, and whether the picture follows its hue or the opposite one.
struct Hue {
    enum class Type { Follow, Invert };

    static const Hue white;

    static void Describe(Engine::TypeBuilder<Hue>& type);

    /// The image keeps its alpha, times that of `multiply`. Does nothing in a scene without `HueMaterials`.
    void Apply(Engine::Image& image, Engine::Color multiply = Engine::kWhite) const;

    Engine::Color color;
    Type type = Type::Follow;
};

void Describe(Engine::EnumBuilder<Hue::Type>& type);

/// Holds the scene's two materials for hues.
class HueMaterials : public Engine::Component {
public:
    static inline Engine::Ref<HueMaterials> Instance;

    static void Describe(Engine::TypeBuilder<HueMaterials>& type);
    static Engine::Ref<Engine::Material> GetMaterial(Hue::Type type);

private:
    void WhenCreated() override { Instance = this; }

    Engine::Ref<Engine::Material> followMaterial;
    Engine::Ref<Engine::Material> invertMaterial;
};

}  // namespace Tamsel
