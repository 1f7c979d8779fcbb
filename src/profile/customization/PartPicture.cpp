/*
 * Pictures a ware's avatar part on a tile in the colours the player would see on the rig. Show
 * clears the layers of an earlier call and looks in the part for the renderer that draws the
 * ware's image. A sprite that stands alone just tints the picture; where others are drawn beside
 * it, the picture turns transparent and each of them becomes a layer copied from the tile's
 * inactive template. ReadAhead passes the request on to the part's sprites beforehand.
 */
#include "profile/customization/PartPicture.h"

#include <algorithm>

#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "profile/avatars/Look.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/ColorTrait.h"
#include "profile/lum/TraitDefiner.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

using Engine::Ref;

namespace {

constexpr std::string_view kLayerName = "Layer";

/// Active in the part itself, whatever the part's own node.
bool IsShownIn(const Engine::Node& node, const Engine::Node& root) {
    for (const Engine::Node* at = &node; at != nullptr && at != &root; at = at->Parent().Get()) {
        if (!at->IsActive()) {
            return false;
        }
    }
    return true;
}

/// The colour that the rig would give the renderer: its trait's colour in the player's look, else the part's own.
Engine::Color ColorOf(const Engine::SpriteRenderer& renderer, const Lum::AvatarComponent& part) {
    const Ref<Lum::ColorTrait> trait = renderer.GetNode().Find<Lum::ColorTrait>();
    if (!trait) {
        return renderer.color;
    }
    // A colour stored in the look wins over the part's definitions, so the tile follows what the
    // player last chose.
    if (const auto stored = CharacterManager::Player().CurrentLook().GetTraitValue(trait->TraitName())) {
        return trait->Shown(stored->color);
    }
    // The first definition with the trait's name decides; if no definer has one, the renderer's
    // own colour is used.
    for (const Ref<Lum::TraitDefiner>& definer :
         part.GetNode().FindAllBelow<Lum::TraitDefiner>(Engine::Include::Inactive)) {
        for (const Lum::TraitDefinition& definition : definer->traitDefinitions) {
            if (definition.name == trait->TraitName()) {
                return trait->Shown(definition.color);
            }
        }
    }
    return renderer.color;
}

/// The sprite's rectangle in the part's own space.
Engine::Area AreaIn(const Engine::SpriteRenderer& renderer, const Engine::Node& root) {
    const Engine::Affine toRoot = root.WorldToLocal() * renderer.GetNode().LocalToWorld();
    const Engine::Area native = renderer.sprite->NativeArea();
    const Engine::Vec3 first = toRoot.Point({native.min.x, native.min.y, 0});
    const Engine::Vec3 second = toRoot.Point({native.max.x, native.max.y, 0});
    // A mirrored node swaps the corners: x from -1 to 3 under a scale of -1 becomes 1 and -3,
    // which is put back in order as -3 to 1. The size therefore stays positive, and IsMirrored has
    // to tell the flip separately.
    return {{std::min(first.x, second.x), std::min(first.y, second.y)},
            {std::max(first.x, second.x), std::max(first.y, second.y)}};
}

bool IsMirrored(const Engine::SpriteRenderer& renderer, const Engine::Node& root) {
    const Engine::Affine toRoot = root.WorldToLocal() * renderer.GetNode().LocalToWorld();
    return toRoot.Direction({1, 0, 0}).x < 0;
}

}  // namespace

namespace PartPicture {

void Show(const Mercantile::Ware& ware, Engine::Image& picture) {
    Engine::Node& tile = picture.GetNode();
    Ref<Engine::Node> layerTemplate;
    for (const Ref<Engine::Node>& child : tile.Children()) {
        if (child->Name() != kLayerName) {
            continue;
        }
        // The first inactive "Layer" child is the template and is kept. Layers made by Show are
        // active, so a repeated call removes them here.
        if (!layerTemplate && !child->IsActive()) {
            layerTemplate = child;
        } else {
            Engine::DestroyNow(child);
        }
    }
    // An earlier call may have left the picture tinted or transparent. White is also what remains
    // when the ware has no part or its image is not found in it.
    picture.color = Engine::kWhite;

    const Ref<Lum::AvatarComponent> part = ware.GetContent<Lum::AvatarComponent>();
    if (!part || !ware.image) {
        return;
    }
    const Engine::Node& root = part->GetNode();
    std::vector<Ref<Engine::SpriteRenderer>> renderers =
        root.FindAllBelow<Engine::SpriteRenderer>(Engine::Include::Inactive);
    const auto drawn = std::ranges::find_if(renderers, [&](const Ref<Engine::SpriteRenderer>& renderer) {
        return renderer->sprite == ware.image && IsShownIn(renderer->GetNode(), root);
    });
    if (drawn == renderers.end()) {
        return;
    }
    // Held in its own reference, because erasing and sorting the vector below makes the iterator
    // useless.
    const Ref<Engine::SpriteRenderer> main = *drawn;
    // What is drawn beside the picture on the rig, in its order there.
    std::erase_if(renderers, [&](const Ref<Engine::SpriteRenderer>& renderer) {
        return renderer->GetNode().Parent() != main->GetNode().Parent() || !renderer->sprite ||
               !IsShownIn(renderer->GetNode(), root) || renderer->color.a <= 0;
    });
    // Layers are created in this order; renderers with equal sorting orders keep the order in
    // which they were found.
    std::ranges::stable_sort(renderers, {},
                             [](const Ref<Engine::SpriteRenderer>& renderer) { return renderer->sortingOrder; });
    // With nothing to combine, or no template or rectangle to build layers with, the single
    // picture takes the colour of its renderer.
    if (renderers.size() <= 1 || !layerTemplate || !tile.GetRect()) {
        picture.color = ColorOf(*main, *part);
        return;
    }

    // The picture keeps its place and size, and the layers are drawn in it at the scale that fits the picture.
    picture.color = Engine::kWhite.WithAlpha(0);
    const Engine::Area shown = AreaIn(*main, root);
    const Engine::Vec2 box = tile.GetRect()->Size();
    // The smaller ratio makes the whole sprite fit: 200 by 400 in a box of 100 by 100 gives
    // min(0.5, 0.25) = 0.25, drawn as 50 by 100. The floor of 1 prevents a division by zero for a
    // sprite without extent.
    const float scale = std::min(box.x / std::max(shown.Size().x, 1.0F), box.y / std::max(shown.Size().y, 1.0F));
    for (const Ref<Engine::SpriteRenderer>& renderer : renderers) {
        const Ref<Engine::Node> layer = Engine::Instantiate(*layerTemplate, &tile);
        const Engine::Area area = AreaIn(*renderer, root);
        const Ref<Engine::Rect> rect = layer->GetRect();
        const Ref<Engine::Image> image = layer->Find<Engine::Image>();
        if (!rect || !image) {
            Engine::DestroyNow(layer);
            continue;
        }
        rect->SetAnchor(Engine::Rect::Anchor::Center);
        // Offsets are measured from the main sprite's centre, which lies at the picture's centre.
        // At a scale of 0.25, a sprite centred 40 to its right is placed 10 to the right.
        rect->SetAnchoredPosition((area.Center() - shown.Center()) * scale);
        rect->SetSize(area.Size() * scale);
        layer->SetLocalScale({IsMirrored(*renderer, root) ? -1.0F : 1.0F, 1, 1});
        image->sprite = renderer->sprite;
        image->color = ColorOf(*renderer, *part);
        // The copy comes from an inactive template, so it has to be switched on. Being active is
        // also what lets the next Show tell it from the template.
        layer->SetActive(true);
    }
}

void ReadAhead(const Mercantile::Ware& ware) {
    const Ref<Lum::AvatarComponent> part = ware.GetContent<Lum::AvatarComponent>();
    if (!part) {
        return;
    }
    // Hidden renderers are included, so this covers more sprites than Show would draw.
    for (const Ref<Engine::SpriteRenderer>& renderer :
         part->GetNode().FindAllBelow<Engine::SpriteRenderer>(Engine::Include::Inactive)) {
        if (renderer->sprite) {
            renderer->sprite->ReadAhead();
        }
    }
}

}  // namespace PartPicture
