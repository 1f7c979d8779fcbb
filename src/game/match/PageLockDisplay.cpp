/*
 * Compares the campaign level with the page's minimum whenever the component is enabled, and shows
 * or hides the cover.
 */
#include "game/match/PageLockDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Numbers.h"
#include "game/campaign/ChallengeManager.h"

ULVARO_REGISTER(PageLockDisplay);

void PageLockDisplay::Describe(Engine::TypeBuilder<PageLockDisplay>& type) {
    type.Field("minLevel", &PageLockDisplay::minLevel)
        .Field("panel", &PageLockDisplay::panel)
        .Field("levelText", &PageLockDisplay::levelText);
}

void PageLockDisplay::WhenEnabled() {
    // With a minimum of 10, level 9 is covered and level 10 is open.
    panel->SetActive(ChallengeManager::Instance()->CurrentChallengerLevel() < minLevel);
    levelText->SetText(Core::Comma(minLevel));
}
