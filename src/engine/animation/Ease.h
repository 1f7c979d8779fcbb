#pragma once

#include "engine/reflection/Forward.h"

namespace Engine {

/// How a value travels from one key to the next. `Smooth` starts and ends gently, `In` only starts so and `Out` only
/// ends so; `Back` overshoots a little, `Bounce` rebounds, and `Step` jumps on arrival.
enum class Ease { Smooth, Linear, In, Out, Back, Bounce, Step };

void Describe(EnumBuilder<Ease>& type);

/// The part of the way that is covered after the part `t` of the time.
float Eased(Ease ease, float t);

}  // namespace Engine
