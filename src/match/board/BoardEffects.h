#pragma once

#include "engine/scene/Node.h"

namespace Tamsel {
class Effect;
}

class Player;
class Slot;

/// Shows an effect at a slot in a side's colours, with its trail, if it has one, drawn to `trailTarget`.
/// Does nothing for an empty effect.
void ShowOnSlot(Engine::Ref<Tamsel::Effect> effect, const Slot& slot, const Player& colorsOf,
                Engine::Ref<Engine::Node> trailTarget = {});
