/*
 * Decides when each onboarding may start. LoadoutSlotOnboard hooks into a challenge popup and
 * waits for it to settle, while the two page-driven ones react to the end of their page if it is
 * their turn in the chain. StoneShardOnboard may wait further, until the home page has begun.
 */
#include "profile/inventory/InventoryOnboards.h"

#include "economy/boxes/GachaBoxOpenDisplay.h"
#include "engine/reflection/Reflect.h"
#include "profile/inventory/StoneShard.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/shell/UIManager.h"

namespace {

/// The popup has come to rest by then.
constexpr float kPopupDelay = 0.4f;

}  // namespace

ULVARO_REGISTER(LoadoutSlotOnboard);
ULVARO_REGISTER(StoneOnboard);
ULVARO_REGISTER(StoneShardOnboard);
ULVARO_REGISTER(StoneSlotOnboard);

void LoadoutSlotOnboard::Describe(Engine::TypeBuilder<LoadoutSlotOnboard>& type) {
    type.Base<Onboard>().Field("onboardLevel", &LoadoutSlotOnboard::onboardLevel);
}

void LoadoutSlotOnboard::OnInitializeOnboard() {
    // Only the first popup that can show the introduction level is hooked. If none can, nothing
    // here will start this onboarding.
    for (const auto& popup : UIManager::Instance()->FindPopups<NodeChallengeDisplay>()) {
        if (popup->CanShowLevel(IntroductionLevel())) {
            popup->OnDisplayPopup.Add(*this, [this, popup] { OnPopupDisplayed(*popup); });
            return;
        }
    }
}

void LoadoutSlotOnboard::OnPopupDisplayed(PopupDisplay& popup) {
    RunAfter(kPopupDelay, [this, shown = Engine::Ref(popup)] {
        // A popup that was closed meanwhile has no slot to point at.
        if (shown->IsDisplayed() &&
            !UIManager::Instance()->FindPopup<GachaBoxOpenDisplay>()->IsShowingGachaBoxOpening()) {
            StartShowingOnboard();
        }
    });
}

int LoadoutSlotOnboard::IntroductionLevel() const {
    const ChallengeManager& campaign = *ChallengeManager::Instance();
    switch (onboardLevel) {
        case ChallengeDisplay::Items::Powerups: return campaign.powerupIntroductionLevel;
        case ChallengeDisplay::Items::PowerupsAndStones: return campaign.stoneIntroductionLevel;
        // Any other value of onboardLevel, such as the default None, gives level 0.
        default: return 0;
    }
}

void StoneOnboard::Describe(Engine::TypeBuilder<StoneOnboard>& type) {
    type.Base<Onboard>().Field("page", &StoneOnboard::page);
}

void StoneOnboard::OnPageEndFinish(Tamsel::Page& /*closed*/) {
    // The page can close at times when another onboarding is due, and such a closing is ignored.
    if (IsNextInChain()) {
        StartShowingOnboard();
    }
}

void StoneShardOnboard::Describe(Engine::TypeBuilder<StoneShardOnboard>& type) {
    type.Base<Onboard>().Field("page", &StoneShardOnboard::page).Field("homePage", &StoneShardOnboard::homePage);
}

void StoneShardOnboard::OnPageEndFinish(Tamsel::Page& /*closed*/) {
    if (!IsNextInChain()) {
        return;
    }
    // Reset as soon as it is this onboarding's turn, even if the player turns out to have no shard
    // and nothing is shown.
    ChallengeManager::Instance()->expandOnUnlock = 0;
    if (CharacterManager::Player().multiWareInventory.GetMultiWaresWithContent<StoneShard>().empty()) {
        return;
    }
    // If home is already active, there may be no page begin to wait for, so the onboarding starts
    // at once. Otherwise the listener added here starts it from OnPageBeginFinish.
    if (homePage->GetNode().IsActiveInScene()) {
        StartShowingOnboard();
    } else {
        homePage->AddPageBeginListener(this);
    }
}

void StoneShardOnboard::OnPageBeginFinish(Tamsel::Page& home) {
    // One arrival at home is enough; a listener left in place would start the onboarding again on
    // later visits.
    home.RemovePageBeginListener(this);
    StartShowingOnboard();
}

void StoneSlotOnboard::Describe(Engine::TypeBuilder<StoneSlotOnboard>& type) {
    type.Base<Onboard>();
}
