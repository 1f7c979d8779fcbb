#pragma once

#include "engine/graphics/Drawable.h"
#include "engine/graphics/Painter.h"
#include "engine/graphics/Sprite.h"

namespace Engine {

/// Draws a band through points of its node's own space.
class LineRenderer : public Drawable {
public:
    static void Describe(TypeBuilder<LineRenderer>& type);

    void Draw(Painter& painter) override;
    std::uint64_t Look() const override;

    std::vector<Vec3> points;
    float width = 10;
    Color color;
    /// Gives the band its cross-section; plain without one.
    Ref<Sprite> sprite;
    Ref<Material> material;

protected:
    /// Draws `band`, whose widths are in the node's units.
    void DrawBand(Painter& painter);

    std::vector<Painter::BandPoint> band;
};

/// Draws the path that its node took lately, narrowing and fading toward the old end.
class Trail : public LineRenderer {
public:
    static void Describe(TypeBuilder<Trail>& type);

    void Clear() { samples.clear(); }
    void Draw(Painter& painter) override;
    /// While it has a path, it narrows and fades by itself.
    std::uint64_t Look() const override;

    /// How long a point of the path lasts, in seconds.
    float time = 0.3f;

private:
    struct Sample {
        Vec2 position;
        double when = 0;
    };

    void WhenEnabled() override { Clear(); }
    void EachLateFrame() override;

    std::vector<Sample> samples;
};

}  // namespace Engine
