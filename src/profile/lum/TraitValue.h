#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Lum {

/// A named colour that several of an avatar's sprites share, such as "Skin".
struct TraitValue {
    static void Describe(Engine::TypeBuilder<TraitValue>& type);

    /// The name and colour alone, also of a definition.
    TraitValue Copy() const { return *this; }

    std::string name;
    Engine::Color color;
};

/// Where a rig takes its colours from.
class TraitProvider {
public:
    virtual ~TraitProvider() = default;
    virtual std::optional<TraitValue> GetTraitValue(std::string_view traitName) const = 0;
};

}  // namespace Lum
