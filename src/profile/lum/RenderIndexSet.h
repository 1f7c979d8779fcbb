#pragma once

#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Vector.h"
#include "foundation/core/Singleton.h"

namespace Lum {

/// An entry of the render index set. Content gives it as the bare name.
struct RenderIndexValue {
    static void Describe(Engine::TypeBuilder<RenderIndexValue>& type);

    std::string space;
};

/// Every space of an avatar, from back to front. Each has a band of sorting orders, so the order of drawing does not
/// depend on the order in which parts were put on.
class RenderIndexSet : public Engine::Asset, public Singleton {
public:
    static void Describe(Engine::TypeBuilder<RenderIndexSet>& type);
    /// Throws before start-up has initialised a set.
    static RenderIndexSet& Instance();

    void Initialize() override;

    /// The middle of the space's band. Ignores case, and throws for a space that is not listed.
    int GetSortingIndex(std::string_view space) const;
    /// The lowest and highest order of the band.
    Engine::Vec2 GetSortingIndexRange(std::string_view space) const;
    std::vector<std::string> GetIndexSpaces() const;
    void AddSpace(std::string space) { renderIndexValues.push_back({std::move(space)}); }

private:
    int indexInterval = 10;
    std::vector<RenderIndexValue> renderIndexValues;
};

}  // namespace Lum
