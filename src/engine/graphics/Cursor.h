#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"

namespace Engine {

class Sprite;

/// The picture that the game wants for the mouse pointer. The host's window follows `Shared<Cursor>()`.
struct Cursor {
    Ref<Sprite> sprite;
    /// The pixel that points, from the picture's upper left.
    Vec2 hotSpot;
};

}  // namespace Engine
