#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Color.h"

namespace Lum {

/// The colours on offer for a trait, to the player and to generated opponents.
class ColorSet : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ColorSet>& type);

    std::vector<Engine::Color> colors;
};

}  // namespace Lum
