#pragma once

#include "engine/graphics/Drawable.h"

namespace Engine {

/// Draws all that is below it as one piece, at its own place among the widgets or in the group above it. Inside, things
/// are drawn by rising sorting order and then in tree order; whatever has no sorting order counts as 0.
class SortingGroup : public Drawable {
public:
    static void Describe(TypeBuilder<SortingGroup>& type);

    SortingGroup() : Drawable(Role::Group) {}
    std::uint64_t Look() const override { return Mix(kLookSeed, sortingOrder); }

    int sortingOrder = 0;
};

}  // namespace Engine
