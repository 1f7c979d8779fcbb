#pragma once

#include <memory>
#include <string>

#include "economy/prizes/Prize.h"
#include "engine/math/Color.h"

namespace Engine {
class Material;
}

/// One step inside a duel tier: its name and the rank points at which it starts.
struct SubRank {
    static void Describe(Engine::TypeBuilder<SubRank>& type);

    /// Translated when shown.
    std::string subRankName;
    int baseValue = 0;
    Engine::Ref<Engine::Material> displayMaterial;
    Engine::Color contextColor;
    /// Paid on reaching it.
    Prize::List rankUpPrizes;
    /// Nothing hands these out yet.
    Prize::List perMatchPrizes;
};
