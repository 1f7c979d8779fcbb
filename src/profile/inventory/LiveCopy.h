#pragma once

#include "engine/scene/Node.h"

/// A template borrowed from the pool to be looked at. A stone's trail is hidden for as long as it is borrowed.
class LiveCopy {
public:
    /// Hands the last copy back first.
    void Show(const Engine::Node& original, Engine::Node& parent);

private:
    void ShowTrail(bool shown) const;

    Engine::Ref<Engine::Node> copy;
};
