/*
 * Draws a sprite or plain colour as one quad, as nine slices or as a clock-like sweep. `Draw`
 * settles the area, leaves early when nothing would show, and then picks one of the three ways.
 * Bars and slices go through `Painter::Fill` in the node's own space, while the sweep works out
 * its corners in the world for `Painter::Quad`. Cuts are reckoned in fractions of the whole, which
 * apply alike to the area and to the picture.
 */
#include "engine/graphics/Image.h"

#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/graphics/Painter.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

Area PartOf(Area whole, Area fractions) {
    return {whole.At(fractions.min), whole.At(fractions.max)};
}

// The tighter side decides the scale: a shape of 200 by 100 in a square of 300 grows by 1.5 to 300
// by 150, centred.
Area Fitted(Vec2 shape, Area into) {
    const Vec2 half = shape * std::min(into.Size().x / shape.x, into.Size().y / shape.y) / 2;
    return {into.Center() - half, into.Center() + half};
}

}  // namespace

void Describe(EnumBuilder<Image::Fill>& type) {
    type.Names({"None", "Horizontal", "Vertical", "Radial"});
}

ULVARO_REGISTER(Image);

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fill", &Image::fill)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillReversed", &Image::fillReversed)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("borderScale", &Image::borderScale);
}

// Setting the same amount again counts as no change, so it can be called on each frame without
// waking a renderer at rest.
void Image::SetFillAmount(float amount) {
    if (fillAmount != amount) {
        fillAmount = amount;
        GetNode().NoteShownChange();
    }
}

Area Image::LocalArea() const {
    return sprite && !GetNode().GetRect() ? sprite->NativeArea() : Graphic::LocalArea();
}

void Image::Draw(Painter& painter) {
    const Color shown = color * Tint();
    const Area area = preserveAspect && sprite ? Fitted(sprite->Size(), LocalArea()) : LocalArea();
    // `IsVisible` comes last because it may start reading the sprite, which an image that is clear
    // or empty has no use for.
    if (shown.a <= 0 || area.Size().x <= 0 || area.Size().y <= 0 || (fill != Fill::None && fillAmount <= 0) ||
        !painter.IsVisible(area, sprite.Get())) {
        return;
    }
    const Blend blend = material ? material->blend : Blend::Normal;
    const Region& region = sprite ? sprite->GetRegion() : Shared<Atlas>().White();
    if (fill == Fill::Radial) {
        DrawRadial(painter, area, region, shown, blend);
    } else if (sprite && sprite->HasBorder()) {
        // A sliced bar grows with both its ends on.
        DrawSliced(painter, PartOf(area, FilledPart()), shown, blend);
    } else {
        // The area and the picture are cut by the same fractions, so a bar uncovers its picture
        // instead of squeezing it.
        painter.Fill(PartOf(area, FilledPart()), {region.page, PartOf(region.uv, FilledPart())}, shown, blend);
    }
}

void Image::ReadAhead(const Painter& painter) const {
    if (sprite) {
        painter.ReadAheadIfNear(LocalArea(), *sprite);
    }
}

// At 0.3 the bar spans 0 to 0.3 of its axis, or 0.7 to 1 when reversed; the other axis stays
// whole.
Area Image::FilledPart() const {
    Area part{{0, 0}, {1, 1}};
    if (fill != Fill::None) {
        const int axis = fill == Fill::Horizontal ? 0 : 1;
        (fillReversed ? part.min : part.max)[axis] = fillReversed ? 1 - Clamp01(fillAmount) : Clamp01(fillAmount);
    }
    return part;
}

void Image::DrawSliced(Painter& painter, Area area, Color shown, Blend blend) const {
    const Region& region = sprite->GetRegion();
    const Vec2 borders = sprite->borderMin + sprite->borderMax;
    Vec2 scale;
    Vec2 perUnit;
    // Each axis has its own scale. Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15
    // each, which leaves no middle.
    for (const int axis : {0, 1}) {
        // Borders that do not fit shrink.
        scale[axis] = borders[axis] > 0 ? std::min(borderScale, area.Size()[axis] / borders[axis]) : 0;
        // Turns the sprite's units into atlas coordinates. The borders' share of the picture does
        // not depend on how large they are shown.
        perUnit[axis] = region.uv.Size()[axis] / sprite->Size()[axis];
    }
    // Four lines on each axis bound the three columns and rows, and `uv` holds the matching lines
    // of the picture.
    const std::array cuts{area.min, area.min + sprite->borderMin * scale, area.max - sprite->borderMax * scale,
                          area.max};
    const std::array uv{region.uv.min, region.uv.min + sprite->borderMin * perUnit,
                        region.uv.max - sprite->borderMax * perUnit, region.uv.max};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const auto cell = [&](const std::array<Vec2, 4>& lines) {
                return Area{{lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y}};
            };
            // Skips slices without area, such as those of a side that has no border.
            if (const Area slice = cell(cuts); slice.Size().x > 0 && slice.Size().y > 0) {
                painter.Fill(slice, {region.page, cell(uv)}, shown, blend);
            }
        }
    }
}

void Image::DrawRadial(Painter& painter, Area area, const Region& region, Color shown, Blend blend) const {
    // Where a hand of the clock meets the edge of the unit square.
    const auto rim = [this](float turns) {
        // Sine for x and cosine for y make the hand start at the top and turn clockwise; flipping
        // x turns it the other way.
        const Vec2 hand{std::sin(2 * kPi * turns) * (fillReversed ? -1.0f : 1.0f), std::cos(2 * kPi * turns)};
        // Dividing by the longer part puts the end on the square's edge: 0 turns give (0.5, 1),
        // and an eighth gives the corner (1, 1).
        return Vec2{0.5f, 0.5f} + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y)));
    };
    const float end = Clamp01(fillAmount);
    // One quad for each quarter begun: 0.3 draws the first whole, and the second from 0.25 to 0.3.
    for (int quarter = 0; static_cast<float>(quarter) < 4 * end; ++quarter) {
        const float start = static_cast<float>(quarter) / 4;
        // The point an eighth further on is the square's corner, which a straight edge would cut
        // off. Where the fill ends sooner, the last points fall together and the quad becomes a
        // triangle.
        std::array corners{Vec2{0.5f, 0.5f}, rim(start), rim(std::min(start + 0.125f, end)),
                           rim(std::min(start + 0.25f, end))};
        std::array<Vec2, 4> uv;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // The picture's point must be taken first, since the next line replaces the fraction
            // with a place in the world.
            uv[i] = region.uv.At(corners[i]);
            corners[i] = painter.ToWorld(area.At(corners[i]));
        }
        painter.Quad(corners, uv, region.page, {shown, shown, shown, shown}, blend);
    }
}

}  // namespace Engine
