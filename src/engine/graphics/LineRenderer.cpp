/*
 * Draws bands through points, either given ones or the recent path of a node. Both kinds of `Draw`
 * refill `band` with places in the world and widths in the node's units, and `DrawBand` then
 * scales the widths and paints. A trail gathers its samples late in the frame and ages them by the
 * clock.
 */
#include "engine/graphics/LineRenderer.h"

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

/// In world units. A shorter step would give the band no clear direction.
constexpr float kShortestStep = 0.05f;

}  // namespace

ULVARO_REGISTER(LineRenderer);

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("sprite", &LineRenderer::sprite)
        .Field("material", &LineRenderer::material);
}

std::uint64_t LineRenderer::Look() const {
    std::uint64_t look = Mix(kLookSeed, width, color, sprite.Get(), material.Get(), points.size());
    for (const Vec3& point : points) {
        // Leaves z out, as drawing does.
        look = Mix(look, point.x, point.y);
    }
    return look;
}

void LineRenderer::Draw(Painter& painter) {
    band.clear();
    for (const Vec3& point : points) {
        band.push_back({painter.ToWorld(point.XY()), width, color});
    }
    DrawBand(painter);
}

// Scales the widths in place, so `band` must be filled afresh before each call.
void LineRenderer::DrawBand(Painter& painter) {
    for (Painter::BandPoint& point : band) {
        point.width *= painter.toWorld.x.Length();
    }
    painter.Band(band, sprite ? sprite->GetRegion() : Shared<Atlas>().White(),
                 material ? material->blend : Blend::Normal);
}

ULVARO_REGISTER(Trail);

void Trail::Describe(TypeBuilder<Trail>& type) {
    type.Base<LineRenderer>().Field("time", &Trail::time);
}

std::uint64_t Trail::Look() const {
    // The clock goes in because the samples age even while the node rests.
    return samples.empty() ? LineRenderer::Look() : Mix(LineRenderer::Look(), Time::Now(), samples.size());
}

void Trail::EachLateFrame() {
    const double now = Time::Now();
    // Old samples go first, so that a node at rest whose path has run out starts again from where
    // it is.
    std::erase_if(samples, [&](const Sample& sample) { return now - sample.when > time; });
    if (const Vec2 here = GetNode().Position().XY();
        samples.empty() || Distance(samples.back().position, here) > kShortestStep) {
        samples.push_back({here, now});
    }
}

void Trail::Draw(Painter& painter) {
    band.clear();
    for (const auto& [position, when] : samples) {
        // Falls from 1 to 0 over `time`: with 0.3 s, a sample 0.1 s old has two thirds of its
        // width and alpha left.
        const float life = 1 - InverseLerp(0, time, static_cast<float>(Time::Now() - when));
        // Samples are already in the world and need no `ToWorld`.
        band.push_back({position, width * life, color.WithAlpha(color.a * life)});
    }
    DrawBand(painter);
}

}  // namespace Engine
