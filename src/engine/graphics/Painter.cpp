/*
 * Turns areas, quads and bands into world-space vertices, grouped into batches that share a state.
 * `Fill` and `Band` both end in `Quad`, the one place that adds to the list, which keeps four
 * vertices and one pace for each quad. The transform, fade, pace and clip are public members that
 * must be set before a drawable draws.
 */
#include "engine/graphics/Painter.h"

#include <algorithm>

#include "engine/graphics/Sprite.h"

namespace Engine {

// Clearing keeps the vectors' memory for the next frame.
Painter::Painter(DrawList& list, Area view) : state{.clip = view}, near(Near(view)), list(list) {
    list.vertices.clear();
    list.batches.clear();
    list.paces.clear();
    list.layers.clear();
}

Area Painter::Near(Area shown) {
    const Vec2 reach = shown.Size() * kNearReach;
    return {shown.min - reach, shown.max + reach};
}

bool Painter::IsVisible(Area area, const Sprite* sprite) const {
    const Area inWorld = ToWorld(area);
    if (inWorld.Overlaps(state.clip)) {
        return true;
    }
    if (sprite != nullptr && inWorld.Overlaps(near)) {
        sprite->ReadAhead();
    }
    return false;
}

void Painter::ReadAheadIfNear(Area area, const Sprite& sprite) const {
    if (ToWorld(area).Overlaps(near)) {
        sprite.ReadAhead();
    }
}

Area Painter::ToWorld(Area area) const {
    const Vec2 center = ToWorld(area.Center());
    const Vec2 half = area.Size() / 2;
    // Absolute values give the reach of a turned rectangle: half sizes of 2 and 1, turned by 90
    // degrees, reach 1 and 2.
    const Vec2 reach{std::abs(toWorld.x.x * half.x) + std::abs(toWorld.y.x * half.y),
                     std::abs(toWorld.x.y * half.x) + std::abs(toWorld.y.y * half.y)};
    return {center - reach, center + reach};
}

// Moves each corner by itself, so the quad turns with its node, unlike the upright result of
// `ToWorld(Area)`.
void Painter::Fill(Area area, const Region& region, Color color, Blend blend) {
    std::array<Vec2, 4> corners = CornersOf(area);
    for (Vec2& corner : corners) {
        corner = ToWorld(corner);
    }
    Quad(corners, CornersOf(region.uv), region.page, {color, color, color, color}, blend);
}

void Painter::Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, int page,
                   const std::array<Color, 4>& colors, Blend blend) {
    state.page = page;
    // Quads join the last batch only while the whole state matches and it has room, which keeps
    // the drawing order.
    if (list.batches.empty() || list.batches.back().state != state ||
        list.batches.back().quadCount == DrawList::kLargestBatch) {
        // The first quad's index is taken before its vertices are added.
        list.batches.push_back({state, static_cast<int>(list.vertices.size() / 4), 0});
    }
    ++list.batches.back().quadCount;
    list.paces.push_back(pace);

    // Hue blends travel in the vertices, so they do not split batches either.
    const float hue = blend == Blend::HueFollow ? 1.0f : (blend == Blend::HueInvert ? -1.0f : 0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float opacity = Clamp01(colors[i].a * alpha);
        // Premultiplied light that hides nothing is additive, so that blend needs no batch of its own.
        const Color color = (colors[i] * opacity).WithAlpha(blend == Blend::Additive ? 0 : opacity);
        list.vertices.push_back({corners[i], uv[i], color, hue});
    }
}

void Painter::Band(std::span<const BandPoint> points, const Region& region, Blend blend) {
    // Takes the direction from the neighbours on both sides, or from one at the ends, and turns it
    // by 90 degrees. Quads that meet at a point share this side, so no gap opens at a bend.
    const auto sideAt = [&](std::size_t i) {
        const Vec2 along =
            (points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position).Normalized();
        return Vec2{-along.y, along.x} * (points[i].width / 2);
    };
    // The picture's middle column is drawn out along the whole band.
    const std::array<Vec2, 4> uv = CornersOf({region.uv.At({0.5f, 0}), region.uv.At({0.5f, 1})});
    // With fewer than two points nothing is drawn, and `sideAt` is not called.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const BandPoint& from = points[i - 1];
        const BandPoint& to = points[i];
        Quad({from.position - sideAt(i - 1), from.position + sideAt(i - 1), to.position + sideAt(i),
              to.position - sideAt(i)},
             uv, region.page, {from.color, from.color, to.color, to.color}, blend);
    }
}

}  // namespace Engine
