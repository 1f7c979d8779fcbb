#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/SortingGroup.h"
#include "engine/graphics/Sprite.h"

namespace Engine {

/// Whether a sprite shows everywhere, or only inside or outside the `SpriteMask`s of its sorting group.
enum class MaskInteraction { None, Inside, Outside };

void Describe(EnumBuilder<MaskInteraction>& type);

/// Shows a sprite at its own size about its pivot, one unit of the picture to one of the node, in the order that the
/// `SortingGroup` above it gives.
class SpriteRenderer : public Drawable {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);

    SpriteRenderer() : Drawable(Role::Sprite) {}

    bool WouldShow(const Painter& painter) const;
    void Draw(Painter& painter) override;
    void ReadAhead(const Painter& painter) const override;
    std::uint64_t Look() const override {
        return Mix(kLookSeed, sprite.Get(), color, material.Get(), sortingOrder, maskInteraction);
    }

    Ref<Sprite> sprite;
    Color color;
    Ref<Material> material;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
};

/// An unseen shape that masks the sprites of its sorting group, and of the groups inside that.
class SpriteMask : public Drawable {
public:
    static void Describe(TypeBuilder<SpriteMask>& type);

    SpriteMask() : Drawable(Role::SpriteMask) {}

    void Draw(Painter& painter) override;
    std::uint64_t Look() const override { return Mix(kLookSeed, sprite.Get()); }

    Ref<Sprite> sprite;
};

}  // namespace Engine
