/*
 * Emits, moves and draws particles. Each late frame AdvanceEmission turns bursts and the rate into
 * Emit calls, and AdvanceParticles then moves everything, including what was just emitted. Emit
 * settles a particle's random values once, in the world's scale; Draw works out growth and colour
 * from its age and changes nothing. Positions are kept relative to Origin, which all three must
 * agree on.
 */
#include "engine/animation/ParticleSystem.h"

#include <random>

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/Painter.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// A type of its own, so that particles draw from a source that nothing else here uses. It starts
// from the default seed.
struct CosmeticRandom {
    std::minstd_rand source;
};

float Pick(ParticleSystem::Range range) {
    const auto drawn = static_cast<float>(Shared<CosmeticRandom>().source());
    return Lerp(range.min, range.max, drawn / static_cast<float>(std::minstd_rand::max()));
}

Vec2 Heading(float degrees) {
    return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)};
}

}  // namespace

ULVARO_REGISTER(ParticleSystem);

void ParticleSystem::Range::Describe(TypeBuilder<Range>& type) {
    type.Field("min", &Range::min).Field("max", &Range::max).FromText([](std::string_view text) {
        return Range{Parse<float>(text), Parse<float>(text)};
    });
}

void ParticleSystem::Burst::Describe(TypeBuilder<Burst>& type) {
    type.Field("time", &Burst::time).Field("count", &Burst::count);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("sprite", &ParticleSystem::sprite)
        .Field("material", &ParticleSystem::material)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("radius", &ParticleSystem::radius)
        .Field("arc", &ParticleSystem::arc)
        .Field("arcStart", &ParticleSystem::arcStart)
        .Field("thickness", &ParticleSystem::thickness)
        .Field("shapeScale", &ParticleSystem::shapeScale)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("rotation", &ParticleSystem::rotation)
        .Field("spin", &ParticleSystem::spin)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLife", &ParticleSystem::colorOverLife)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("velocity", &ParticleSystem::velocity)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("followsNode", &ParticleSystem::followsNode)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

// A single run starts over even while it is emitting; a running loop keeps its place and its
// bursts do not come again early.
void ParticleSystem::Play() {
    if (!isEmitting || !loop) {
        isEmitting = true;
        elapsed = owed = 0;
    }
}

void ParticleSystem::Emit(int count) {
    const Affine toWorld = GetNode().LocalToWorld();
    const Vec2 centre = GetNode().Position().XY();
    const float unit = std::abs(GetNode().LossyScale().x);
    // With 295 living of at most 300, a request for 10 emits 5. At or above the limit the count is
    // not positive and nothing is emitted.
    for (count = std::min(count, maxParticles - ParticleCount()); count > 0; --count) {
        const Vec2 heading = Heading(arcStart + Pick({0, arc}));
        // The square root spreads particles evenly over the area, which grows with the square of
        // the radius. Thickness is thus a share of the area: 0.75 picks from 0.25 to 1, so the
        // distance runs from half the radius to all of it.
        const Vec2 place = heading * shapeScale * (radius * std::sqrt(Pick({1 - thickness, 1})));
        // Subtracting the centre from the transformed heading leaves the node's rotation and scale
        // in the velocity but takes its place out.
        particles.push_back({.position = toWorld.Point(Vec3::Of(place)).XY() - Origin(),
                             .velocity = toWorld.Point(Vec3::Of(heading * Pick(speed))).XY() - centre,
                             .size = Pick(size) * unit,
                             .angle = Pick(rotation),
                             .spin = Pick(spin),
                             .age = 0,
                             .lifetime = Pick(lifetime),
                             .color = startColor.Evaluate(Pick({0, 1}))});
    }
}

void ParticleSystem::Draw(Painter& painter) {
    if (!sprite || particles.empty()) {
        return;
    }
    const Region& region = sprite->GetRegion();
    const float aspect = sprite->Size().y / sprite->Size().x;
    const Vec2 origin = Origin();
    for (const Particle& particle : particles) {
        const float life = particle.age / particle.lifetime;
        const float growth = sizeOverLife.keys.empty() ? 1 : sizeOverLife.Evaluate(life);
        const Vec2 right = Heading(particle.angle) * (particle.size * growth / 2);
        // A quarter turn from `right`, so the quad turns as a whole and keeps the sprite's
        // proportions.
        const Vec2 up = Vec2{-right.y, right.x} * aspect;
        const Vec2 centre = origin + particle.position;
        Color color = particle.color * colorOverLife.Evaluate(life);
        // With a `fadeOut` of 0.3, a particle at 0.85 of its life is halfway from 0.7 to 1 and
        // keeps half its alpha.
        color.a *= 1 - InverseLerp(1 - fadeOut, 1, life);
        painter.Quad({centre - right - up, centre - right + up, centre + right + up, centre + right - up},
                     CornersOf(region.uv), region.page, {color, color, color, color},
                     material ? material->blend : Blend::Normal);
    }
}

void ParticleSystem::WhenEnabled() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleSystem::WhenDisabled() {
    Stop();
    Clear();
}

void ParticleSystem::EachLateFrame() {
    if (isEmitting) {
        AdvanceEmission(Time::Delta());
    }
    // Tested before the advance, so that the frame in which the last particle dies is noted too
    // and the empty picture gets shown.
    if (!particles.empty()) {
        AdvanceParticles(Time::Delta());
        GetNode().NoteShownChange();
    }
}

void ParticleSystem::AdvanceEmission(float seconds) {
    for (const Burst& burst : bursts) {
        // The span takes in its start but not its end, so a burst on the border of two frames
        // fires once, and one at time 0 fires in the first frame.
        if (burst.time >= elapsed && burst.time < elapsed + seconds) {
            Emit(burst.count);
        }
    }
    // Carries fractions over: at 25 a second, frames of 0.016 s earn 0.4 each, so the third
    // reaches 1.2, emits one and keeps 0.2. A single run earns nothing past its duration.
    owed += emissionRate * (loop ? seconds : std::min(seconds, duration - elapsed));
    if (const float whole = std::floor(owed); whole > 0) {
        owed -= whole;
        Emit(RoundToInt(whole));
    }
    elapsed += seconds;
    if (elapsed >= duration) {
        elapsed = 0;
        isEmitting = loop;
    }
}

void ParticleSystem::AdvanceParticles(float seconds) {
    const Vec2 scale = GetNode().LossyScale().XY();
    // An exponential makes drag independent of the frame rate: two half steps keep as much speed
    // as one whole step.
    const float keptSpeed = std::exp(-drag * seconds);
    for (Particle& particle : particles) {
        particle.velocity = particle.velocity * keptSpeed - Vec2{0, gravity * std::abs(scale.y) * seconds};
        // The common `velocity` is added for the step only and not stored in the particle, so drag
        // does not slow it.
        particle.position += (particle.velocity + velocity * scale) * seconds;
        particle.angle += particle.spin * seconds;
        particle.age += seconds;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

// Zero makes stored positions plain world positions. Changing `followsNode` while particles live
// would therefore shift them by the node's position.
Vec2 ParticleSystem::Origin() const {
    return followsNode ? GetNode().Position().XY() : Vec2{};
}

}  // namespace Engine
