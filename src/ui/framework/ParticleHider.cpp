/*
 * Enabling looks up the mask above and gathers the particle systems below; each frame then
 * compares every gathered system's position with the mask's bounds in the world and switches its
 * node on or off. The list outlives a disabling, and a system added later is picked up at the next
 * enabling.
 */
#include "ui/framework/ParticleHider.h"

#include <algorithm>

#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"

namespace Tamsel {
namespace {

// The upright box around the corners. For a mask turned to a diamond with corners (0,1), (1,2),
// (2,1) and (1,0) it runs from (0,0) to (2,2), so it covers more than the mask itself.
Engine::Area WorldBounds(const Engine::Rect& rect) {
    const auto corners = rect.WorldCorners();
    Engine::Area bounds{corners[0].XY(), corners[0].XY()};
    for (const Engine::Vec3& corner : corners) {
        bounds.min = {std::min(bounds.min.x, corner.x), std::min(bounds.min.y, corner.y)};
        bounds.max = {std::max(bounds.max.x, corner.x), std::max(bounds.max.y, corner.y)};
    }
    return bounds;
}

}  // namespace

ULVARO_REGISTER(ParticleHider);

void ParticleHider::Describe(Engine::TypeBuilder<ParticleHider>& type) {
    type.Base<TamselComponent>();
}

void ParticleHider::WhenEnabled() {
    mask = GetNode().FindAbove<Engine::Mask>();
    // Those that it switched off itself must be found again.
    std::erase(particles, nullptr);
    for (const auto& system : GetNode().FindAllBelow<Engine::ParticleSystem>()) {
        if (std::ranges::find(particles, system) == particles.end()) {
            particles.push_back(system);
        }
    }
}

void ParticleHider::EachFrame() {
    if (!mask) {
        return;
    }
    const Engine::Area bounds = WorldBounds(*mask->GetNode().GetRect());
    for (const auto& system : particles) {
        // A system may have been destroyed since the list was last cleared of empty references.
        if (system) {
            system->GetNode().SetActive(bounds.Contains(system->GetNode().Position().XY()));
        }
    }
}

}  // namespace Tamsel
