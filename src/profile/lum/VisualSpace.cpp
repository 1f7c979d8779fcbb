/*
 * Decides which of the drawings that share a space are active, by comparing each one with all the
 * others on the rig. Priorities are worked out afresh at every call, so a changed part or sorting
 * order shows only after the next update.
 */
#include "profile/lum/VisualSpace.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/LumU.h"
#include "profile/lum/RenderIndexSet.h"

namespace Lum {

ULVARO_REGISTER(VisualSpace);

void VisualSpace::Describe(Engine::TypeBuilder<VisualSpace>& type) {
    type.Field("space", &VisualSpace::space)
        .Field("inheritPriority", &VisualSpace::inheritPriority)
        .Field("priority", &VisualSpace::priority);
}

void VisualSpace::UpdateVisualSpaces(const AvatarControl& rig) {
    // Inactive ones are included, or a drawing once hidden could never come back when its rival is
    // gone.
    const auto all = rig.GetNode().FindAllBelow<VisualSpace>(Engine::Include::Inactive);
    for (const auto& each : all) {
        const bool isOutranked = std::ranges::any_of(all, [&](const auto& rival) {
            // The comparison is strict, so equals do not hide each other: of priorities 3, 5 and 5
            // in one space, only the 3 is hidden.
            return rival->space == each->space && rival->GetPriority() > each->GetPriority();
        });
        each->GetNode().SetActive(!isOutranked);
    }
}

int VisualSpace::GetPriority() const {
    if (!inheritPriority) {
        return priority;
    }
    return RenderIndexSet::Instance().GetSortingIndex(LumU::GetComponentInParents<AvatarComponent>(*this)->Space());
}

}  // namespace Lum
