#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace Engine {

/// The nodes that a tap at this point of the world meets, the one drawn on top first. A node is met inside an enabled
/// graphic that is a `hitTarget`, unless a mask above clips the point or a canvas group lets it pass.
std::vector<Ref<Node>> HitAll(Vec3 point);

/// The first of those; empty when there is none.
Ref<Node> HitAt(Vec3 point);

}  // namespace Engine
