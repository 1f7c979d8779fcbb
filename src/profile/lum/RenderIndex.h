#pragma once

#include "engine/scene/Component.h"

namespace Lum {

/// Sorts the sprite or sorting group on its node into the band of a space, once, before it is first drawn.
class RenderIndex : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RenderIndex>& type);

    void UpdateSortingOrder() const;

private:
    void WhenStarted() override;

    /// Empty for the part's own space.
    std::string space;
};

/// Gives the order to the node's sprite and to its sorting group, whichever it has.
void SetSortingOrder(const Engine::Node& node, int order);

}  // namespace Lum
