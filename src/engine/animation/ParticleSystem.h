#pragma once

#include <vector>

#include "engine/animation/ParticleColor.h"
#include "engine/graphics/Drawable.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"

namespace Engine {

class Material;
class Sprite;

/// Emits small sprites from a circle around its node, and draws them at the node's place in the drawing order. Lengths
/// are in the node's units and angles in degrees. It has random numbers of its own, so it never changes a game.
class ParticleSystem : public Drawable {
public:
    /// Each particle draws its value from between the two. Content gives `[min, max]` or one number.
    struct Range {
        static void Describe(TypeBuilder<Range>& type);

        float min = 0;
        float max = 0;
    };

    struct Burst {
        static void Describe(TypeBuilder<Burst>& type);

        float time = 0;
        int count = 0;
    };

    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// Starts emitting from the beginning; living particles stay. Does nothing to a loop that is running.
    void Play();
    /// Stops emitting, and lets the living particles die in their time.
    void Stop() { isEmitting = false; }
    void Clear() { particles.clear(); }
    void Emit(int count);
    bool IsEmitting() const { return isEmitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    float Duration() const { return duration; }
    /// The longest that a particle lives.
    float StartLifetime() const { return lifetime.max; }
    const ParticleColor& StartColor() const { return startColor; }
    void SetStartColor(ParticleColor color) { startColor = std::move(color); }
    /// Carries every particle along, on top of its own motion: along the world's axes, in the node's units a second.
    void SetVelocity(Vec3 newVelocity) { velocity = newVelocity.XY(); }

    void Draw(Painter& painter) override;
    std::uint64_t Look() const override { return Mix(kLookSeed, sprite.Get(), material.Get(), particles.size()); }

    Ref<Sprite> sprite;
    Ref<Material> material;
    bool playOnEnable = false;
    bool loop = false;
    float duration = 1;
    /// Particles a second.
    float emissionRate = 0;
    std::vector<Burst> bursts;
    int maxParticles = 300;

    /// Particles start within this radius and this arc, which runs anticlockwise from `arcStart`, and fly outward.
    float radius = 0;
    float arc = 360;
    float arcStart = 0;
    /// From 0, for the rim alone, to 1 for the whole disc.
    float thickness = 1;
    Vec2 shapeScale{1, 1};

    Range lifetime{1, 1};
    Range speed;
    /// The width; the height keeps the sprite's proportions.
    Range size{32, 32};
    Range rotation;
    Range spin;
    ParticleColor startColor;
    /// These two multiply the start values.
    ParticleColor colorOverLife;
    Curve sizeOverLife;
    /// The last part of its life over which a particle fades away.
    float fadeOut = 0.3f;

    Vec2 velocity;
    float gravity = 0;
    /// The rate at which particles lose their own speed.
    float drag = 0;
    /// Particles move with the node, instead of staying where they were emitted.
    bool followsNode = false;

private:
    /// In the world's units, from `Origin`.
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float size = 0;
        float angle = 0;
        float spin = 0;
        float age = 0;
        float lifetime = 0;
        Color color;
    };

    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachLateFrame() override;

    void AdvanceEmission(float seconds);
    void AdvanceParticles(float seconds);
    Vec2 Origin() const;

    std::vector<Particle> particles;
    bool isEmitting = false;
    float elapsed = 0;
    /// The fraction of a particle that the rate has earned so far.
    float owed = 0;
};

}  // namespace Engine
