/*
 * Places a node's drawing in the band of a space. The space is the one set in content or else that
 * of the part above, and RenderIndexSet turns it into an order.
 */
#include "profile/lum/RenderIndex.h"

#include "engine/graphics/SpriteRenderer.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/LumU.h"
#include "profile/lum/RenderIndexSet.h"

namespace Lum {

ULVARO_REGISTER(RenderIndex);

void RenderIndex::Describe(Engine::TypeBuilder<RenderIndex>& type) {
    type.Field("space", &RenderIndex::space);
}

void RenderIndex::UpdateSortingOrder() const {
    // An empty space needs a part above this node, since the result of the search is used
    // unchecked.
    const std::string& band = space.empty() ? LumU::GetComponentInParents<AvatarComponent>(*this)->Space() : space;
    SetSortingOrder(GetNode(), RenderIndexSet::Instance().GetSortingIndex(band));
}

void RenderIndex::WhenStarted() {
    // Off a rig, the order is left as content set it.
    if (const auto part = LumU::GetComponentInParents<AvatarComponent>(*this); part && part->GetAvatarControl()) {
        UpdateSortingOrder();
    }
}

void SetSortingOrder(const Engine::Node& node, int order) {
    if (const auto group = node.Find<Engine::SortingGroup>()) {
        group->sortingOrder = order;
    }
    if (const auto sprite = node.Find<Engine::SpriteRenderer>()) {
        sprite->sortingOrder = order;
    }
}

}  // namespace Lum
