#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/graphics/Atlas.h"
#include "engine/graphics/Material.h"
#include "engine/math/Affine.h"

namespace Engine {

class Sprite;

/// What a frame's drawing comes to: quads in the world, in batches. It is made without a graphics context, and keeps
/// its memory from frame to frame.
struct DrawList {
    struct Vertex {
        bool operator==(const Vertex&) const = default;

        Vec2 position;
        Vec2 uv;
        /// Premultiplied.
        Color color;
        /// 0 for none, 1 to follow, -1 to invert.
        float hue = 0;
    };

    /// Masks of widgets nest by counting in the stencil buffer, and those of sprites use one bit of their own.
    enum class Stencil { Paint, Enter, Leave, Mark, Unmark, PaintMarked, PaintUnmarked };

    struct State {
        bool operator==(const State&) const = default;

        int page = 0;
        Stencil stencil = Stencil::Paint;
        int maskDepth = 0;
        /// In the world.
        Area clip;
    };

    struct Batch {
        bool operator==(const Batch&) const = default;

        State state;
        int firstQuad = 0;
        int quadCount = 0;
    };

    /// What 16-bit indices can reach.
    static constexpr int kLargestBatch = 16384;

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    /// One for each quad: how many times a second the looping motion that moves it asks to be shown, or 0 where nothing
    /// looping moves it. Changes that only such motion makes may be shown at that pace.
    std::vector<float> paces;

    /// What a canvas group fades as a whole, outside looping motion and sorting groups: its quads, drawn with their
    /// colours times `alpha`.
    struct Layer {
        bool operator==(const Layer&) const = default;

        int firstQuad = 0;
        int quadCount = 0;
        float alpha = 1;
    };
    /// Inner ones before the ones around them.
    std::vector<Layer> layers;
};

/// What a `Drawable` draws with. It knows where the drawable's node is and what fades and clips it.
class Painter {
public:
    explicit Painter(DrawList& list, Area view);

    /// A rectangle of the node's own space.
    void Fill(Area area, const Region& region, Color color, Blend blend = Blend::Normal);
    /// Any four corners of the world, in order round the quad.
    void Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, int page,
              const std::array<Color, 4>& colors, Blend blend);
    /// A band through points of the world.
    struct BandPoint {
        Vec2 position;
        float width = 0;
        Color color;
    };
    void Band(std::span<const BandPoint> points, const Region& region, Blend blend);

    Vec2 ToWorld(Vec2 point) const { return toWorld.Point(Vec3::Of(point)).XY(); }
    /// The upright rectangle of the world around one of the node's own space.
    Area ToWorld(Area area) const;
    /// Lets a drawable skip its work, and leave its pictures unread, when nothing of it would show.
    bool IsVisible(Area area) const { return ToWorld(area).Overlaps(state.clip); }
    /// The same for a sprite over `area`, which is read ahead when it does not show yet but is near the view, as the
    /// next stretch of a scrolled list is, so that the frame on which it comes into view need not wait for it.
    bool IsVisible(Area area, const Sprite* sprite) const;
    void ReadAheadIfNear(Area area, const Sprite& sprite) const;

    Affine toWorld;
    float alpha = 1;
    /// The pace of the looping motion that moves what is drawn now, or 0.
    float pace = 0;
    DrawList::State state;
    /// Around `state.clip`: what may come into view soon.
    Area near;

    /// How far around a shown area lies what is near it, in its own size.
    static constexpr float kNearReach = 0.5f;
    static Area Near(Area shown);

private:
    DrawList& list;
};

/// The corners of a rectangle in the order that quads take them.
constexpr std::array<Vec2, 4> CornersOf(Area area) {
    return {area.min, Vec2{area.min.x, area.max.y}, area.max, Vec2{area.max.x, area.min.y}};
}

}  // namespace Engine
