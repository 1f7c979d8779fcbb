/*
 * Ties map nodes to campaign levels: a node's level decides whether it is open or beaten, which
 * stars it shows and which challenger its popup presents. The level comes once from a provider
 * above the node and is kept, while progress and ranks are read from the campaign manager each
 * time. The map's updates reach OnUpdateDisplay, which fills texts and stars, and the hand-made
 * variants add portraits and a tap on the stars.
 */
#include "economy/map/ChallengerDisplay.h"

#include "economy/stars/RankDisplay.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/MainCharacterProfile.h"
#include "ui/shell/UIManager.h"

using Engine::Include;

namespace {

/// Lets the unlocked node be seen before its popup covers it.
constexpr float kExpandPause = 0.8f;

}  // namespace

ULVARO_REGISTER(ChallengerDisplay);
ULVARO_REGISTER(NodeChallengerDisplay);
ULVARO_REGISTER(MainChallengerDisplay);
ULVARO_REGISTER(CurrentChallengerDisplay);

void ChallengerDisplay::Describe(Engine::TypeBuilder<ChallengerDisplay>& type) {
    type.Base<MapNodeDisplay>().Field("levelTexts", &ChallengerDisplay::levelTexts);
}

// Looked up on first use and then kept, including the 0 for a missing provider. A provider that
// appears or changes its answer later has no effect on this node.
int ChallengerDisplay::Level() {
    if (!level) {
        const auto provider = GetNode().FindAbove<LevelProvider>(Include::Inactive);
        level = provider ? provider->GetLevel(*this) : 0;
    }
    return *level;
}

// With the player at level 7, node 6 is available and completed, node 7 is available only, and
// node 8 is neither.
bool ChallengerDisplay::IsAvailable() {
    return ChallengeManager::Instance()->CurrentChallengerLevel() >= Level();
}

bool ChallengerDisplay::IsCompleted() {
    return ChallengeManager::Instance()->CurrentChallengerLevel() > Level();
}

void ChallengerDisplay::OnOpenNode() {
    ChallengeManager::Instance()->ShowChallenger(Level());
}

void ChallengerDisplay::OnUpdateDisplay() {
    for (const auto& text : levelTexts) {
        text->SetText(Core::Comma(Level()));
    }
    UpdateStars();
}

void ChallengerDisplay::OnUnlockDisplay() {
    if (int& expandOnUnlock = ChallengeManager::Instance()->expandOnUnlock; expandOnUnlock == Level()) {
        // This is a reference into the campaign manager, so the request is used up there, before
        // the pause, and a later unlock of the same level does not open the popup again.
        expandOnUnlock = 0;
        RunAfter(kExpandPause, [this] { OnOpenNode(); });
    }
}

// Looks only below the active page, and a page without stars is skipped. It runs on every enabling
// as well as on updates, so a rank won while the map was hidden shows on return.
void ChallengerDisplay::UpdateStars() {
    if (const auto stars = GetActivePage().GetNode().FindBelow<RankDisplay>(Include::Inactive)) {
        stars->DisplayRank(ChallengeManager::Instance()->GetChallengerBestRank(Level()));
    }
}

void NodeChallengerDisplay::Describe(Engine::TypeBuilder<NodeChallengerDisplay>& type) {
    type.Base<ChallengerDisplay>();
}

void MainChallengerDisplay::Describe(Engine::TypeBuilder<MainChallengerDisplay>& type) {
    type.Base<ChallengerDisplay>().Field("challengerImages", &MainChallengerDisplay::challengerImages);
}

void MainChallengerDisplay::OnUpdateDisplay() {
    ChallengerDisplay::OnUpdateDisplay();
    // A node with portraits must stand at a level whose profile is a MainCharacterProfile, as the
    // result is used unchecked.
    const auto profile = ChallengeManager::Instance()->GetChallengerAtLevel(Level()).As<MainCharacterProfile>();
    for (const auto& image : challengerImages) {
        image->sprite = profile->image;
    }
}

void CurrentChallengerDisplay::Describe(Engine::TypeBuilder<CurrentChallengerDisplay>& type) {
    type.Base<MainChallengerDisplay>().Method("OnTapRankDisplay", &CurrentChallengerDisplay::OnTapRankDisplay);
}

void CurrentChallengerDisplay::OnTapRankDisplay() {
    UIManager::Instance()->FindPopup<StarRankDisplay>()->Display();
}
