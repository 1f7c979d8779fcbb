/*
 * Brings a rig in line with a look. Parts that the look lacks are replaced or removed first, then
 * the wanted parts are set, and embedding and the expression setup come last, when the set of
 * parts is final. `Costume` does this when its node starts.
 */
#include "profile/avatars/Costume.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/ExpressionManager.h"

namespace {

// Sorts by place in the list, highest first, and parts not named there count as -1. With {"Body",
// "Head"} a head (1) comes before a body (0), then the rest in their former order, which the
// stable sort keeps.
Look::Parts InBuildOrder(Look::Parts parts, std::span<const std::string> buildPriority) {
    std::ranges::stable_sort(parts, std::greater(), [&](const auto& part) {
        const auto place = std::ranges::find(buildPriority, part->Space());
        return place != buildPriority.end() ? place - buildPriority.begin() : -1;
    });
    return parts;
}

}  // namespace

void Dress(Lum::AvatarControl& rig, Look& look, std::span<const std::string> buildPriority) {
    rig.traitProvider = look;
    const Look::Parts wanted = InBuildOrder(look.GetAvatarComponents(), buildPriority);
    for (const auto& unwanted :
         InBuildOrder(look.GetInvalidComponents(rig.AvatarComponentTemplates()), buildPriority)) {
        // Replaced rather than removed where that can be, so that the successor takes over the pose.
        const auto successor = std::ranges::find(wanted, unwanted->Space(), &Lum::AvatarComponent::Space);
        if (successor != wanted.end()) {
            rig.SetAvatarComponent(**successor);
        } else {
            rig.RemoveComponentTemplate(*unwanted);
        }
    }
    for (const auto& part : wanted) {
        rig.SetAvatarComponent(*part);
    }
    rig.EmbedAll();
    if (const auto expressions = rig.GetExpressionManager()) {
        expressions->InitializeBlenderSets();
    }
}

ULVARO_REGISTER(Costume);

void Costume::Describe(Engine::TypeBuilder<Costume>& type) {
    type.Field("look", &Costume::look);
}

void Costume::WhenStarted() {
    Dress(*GetNode().Find<Lum::AvatarControl>(), look);
}
