#pragma once

#include "engine/math/Color.h"

/// A ware's content that gives its prize's glow a colour.
struct Tinted {
    virtual ~Tinted() = default;
    virtual Engine::Color GetColor() const = 0;
};
