/*
 * Numbers the challenger nodes below it, counting up from baseLevel, and colours everything below
 * it. The nodes ask for their level through GetLevel, and the list behind the answer is built on
 * the first request and then kept.
 */
#include "economy/map/ChallengerSetDisplay.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/ColorProfileAssign.h"

using Engine::Include;

ULVARO_REGISTER(ChallengerSetDisplay);

void ChallengerSetDisplay::Describe(Engine::TypeBuilder<ChallengerSetDisplay>& type) {
    type.Field("baseLevel", &ChallengerSetDisplay::baseLevel)
        .Field("hue", &ChallengerSetDisplay::hue)
        .Field("fontMaterial", &ChallengerSetDisplay::fontMaterial);
}

int ChallengerSetDisplay::GetLevel(const ChallengerDisplay& node) {
    if (challengerDisplays.empty()) {
        // By their own flags, so that the answer is the same while the map is off screen.
        challengerDisplays = GetNode().FindAllBelow<ChallengerDisplay>(Include::Inactive);
        // The nodes that remain close the gaps: with the second of four switched off, the third
        // counts as the second.
        std::erase_if(challengerDisplays, [](const auto& display) { return !display->GetNode().IsActive(); });
    }
    const auto place = std::find(challengerDisplays.begin(), challengerDisplays.end(), &node);
    // With baseLevel 11, the third node gets 11 + 2 = 13. A node that is not in the list gets
    // baseLevel - 1, here 10.
    return baseLevel + (place != challengerDisplays.end() ? static_cast<int>(place - challengerDisplays.begin()) : -1);
}

void ChallengerSetDisplay::UpdateColors() {
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), hue, Include::Inactive);
    if (fontMaterial) {
        Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), fontMaterial, Include::Inactive);
    }
}
