/*
 * Waits out the delay once its node is enabled, then has SceneDrawer read ahead for each node that
 * is set.
 */
#include "engine/graphics/ReadsAhead.h"

#include <utility>

#include "engine/graphics/SceneDrawer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {

ULVARO_REGISTER(ReadsAhead);

void ReadsAhead::Describe(TypeBuilder<ReadsAhead>& type) {
    type.Field("nodes", &ReadsAhead::nodes).Field("delay", &ReadsAhead::delay);
}

void ReadsAhead::WhenEnabled() {
    // Once: what was read stays in the atlas.
    if (isStarted) {
        return;
    }
    RunAfter(delay, [this] {
        // Enabling again before the delay ends may leave several calls waiting; the first to run
        // sets the flag and the others return.
        if (std::exchange(isStarted, true)) {
            return;
        }
        for (const Ref<Node>& node : nodes) {
            if (node) {
                SceneDrawer::ReadAheadAll(*node);
            }
        }
    });
}

}  // namespace Engine
