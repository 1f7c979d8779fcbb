/*
 * Registers the sprite drawables with their fields and lets them fill quads: a renderer asks
 * `WouldShow` before it takes its region, so a hidden sprite does not ask for its pixels there,
 * while a mask fills its shape without that check.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/Painter.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

void Describe(EnumBuilder<MaskInteraction>& type) {
    // The names stand in the order of the enumerators, so the two lists must change together.
    type.Names({"None", "Inside", "Outside"});
}

ULVARO_REGISTER(SortingGroup);

void SortingGroup::Describe(TypeBuilder<SortingGroup>& type) {
    type.Field("sortingOrder", &SortingGroup::sortingOrder);
}

ULVARO_REGISTER(SpriteRenderer);

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("material", &SpriteRenderer::material)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

// Also asked by `SceneDrawer` before it stamps masks, so the painter must already hold this
// sprite's transform.
bool SpriteRenderer::WouldShow(const Painter& painter) const {
    return sprite && color.a > 0 && painter.IsVisible(sprite->NativeArea(), sprite.Get());
}

void SpriteRenderer::Draw(Painter& painter) {
    if (WouldShow(painter)) {
        painter.Fill(sprite->NativeArea(), sprite->GetRegion(), color, material ? material->blend : Blend::Normal);
    }
}

void SpriteRenderer::ReadAhead(const Painter& painter) const {
    if (sprite) {
        painter.ReadAheadIfNear(sprite->NativeArea(), *sprite);
    }
}

ULVARO_REGISTER(SpriteMask);

void SpriteMask::Describe(TypeBuilder<SpriteMask>& type) {
    type.Field("sprite", &SpriteMask::sprite);
}

void SpriteMask::Draw(Painter& painter) {
    if (sprite) {
        painter.Fill(sprite->NativeArea(), sprite->GetRegion(), kWhite);
    }
}

}  // namespace Engine
