/*
 * Presents a challenger in a popup and starts the game against it when the player accepts. A
 * caller first asks CanShow, which for generated challengers combines the kind of profile with the
 * stage test in CanShowLevel. ShowChallenger then stores the profile, refreshes all the parts and
 * displays the popup. The stored profile is what UpdateChallenge and OnTapChallenge read, so one
 * has to be set before either runs.
 */
#include "economy/map/ChallengeDisplay.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/stars/RankDisplay.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "game/campaign/MainCharacterProfile.h"
#include "profile/inventory/LoadoutSlotDisplay.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(ChallengeDisplay);
ULVARO_REGISTER(NodeChallengeDisplay);

void Describe(Engine::EnumBuilder<ChallengeDisplay::Items>& type) {
    // The names follow the order of the enumerators, so a change to the enum has to be matched
    // here.
    type.Names({"None", "Powerups", "PowerupsAndStones"});
}

void ChallengeDisplay::Describe(Engine::TypeBuilder<ChallengeDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("level", &ChallengeDisplay::level, Redadaz::TranslateField{})
        .Field("levelText", &ChallengeDisplay::levelText)
        .Field("rankDisplay", &ChallengeDisplay::rankDisplay)
        .Field("prizeDisplayManager", &ChallengeDisplay::prizeDisplayManager)
        .Field("opponentLoadoutDisplay", &ChallengeDisplay::opponentLoadoutDisplay)
        .Field("playerLoadoutDisplay", &ChallengeDisplay::playerLoadoutDisplay)
        .Field("itemLevel", &ChallengeDisplay::itemLevel)
        .Method("OnTapChallenge", &ChallengeDisplay::OnTapChallenge)
        .Method("OnTapClose", &ChallengeDisplay::OnTapClose);
}

// Suppose powerups come at level 5 and stones at 12. None then accepts levels up to 4, Powerups up
// to 11, and PowerupsAndStones from 12 on. Level 3 suits both of the first two, so the None popup
// has to come before the Powerups one.
bool ChallengeDisplay::CanShowLevel(int challengerLevel) const {
    const ChallengeManager& campaign = *ChallengeManager::Instance();
    switch (itemLevel) {
        case Items::None: return challengerLevel < campaign.powerupIntroductionLevel;
        case Items::Powerups: return challengerLevel < campaign.stoneIntroductionLevel;
        case Items::PowerupsAndStones: break;
    }
    return challengerLevel >= campaign.stoneIntroductionLevel;
}

void ChallengeDisplay::ShowChallenger(CharacterProfile& profile) {
    SetChallenger(profile);
    Display();
}

// Replaces the challenger without displaying the popup, so it also serves to change one that is
// already up.
void ChallengeDisplay::SetChallenger(CharacterProfile& profile) {
    characterProfile = profile;
    UpdateChallenge();
}

// The level, rank and loadout parts are optional, and a popup for an early stage can leave them
// out. The prize display is not checked and must be assigned.
void ChallengeDisplay::UpdateChallenge() {
    if (levelText) {
        levelText->SetText(Redadaz::Combiner::Combine(level, Core::Comma(characterProfile->level)));
    }
    if (rankDisplay) {
        rankDisplay->DisplayRank(ChallengeManager::Instance()->GetChallengerBestRank(characterProfile->level));
    }
    if (opponentLoadoutDisplay) {
        opponentLoadoutDisplay->DisplayLoadout(characterProfile->loadout);
    }
    if (playerLoadoutDisplay) {
        playerLoadoutDisplay->DisplayLoadout(ChallengeManager::Player().GetLoadout());
    }
    prizeDisplayManager->DisplayPrizes(characterProfile->prizes);
    // Runs last, so that a derived popup finds the shared parts already filled.
    OnUpdateChallenge();
}

void ChallengeDisplay::OnTapChallenge() {
    // The button can be tapped again while the popup closes.
    if (IsDisplayed()) {
        Close();
        ChallengeManager::Instance()->ChallengeCharacter(*characterProfile);
    }
}

void NodeChallengeDisplay::Describe(Engine::TypeBuilder<NodeChallengeDisplay>& type) {
    type.Base<ChallengeDisplay>();
}

// The cast gives null for any profile that is not a MainCharacterProfile. Hand-made challengers
// are therefore turned down here whatever their level.
bool NodeChallengeDisplay::CanShow(const CharacterProfile& challenger) const {
    return dynamic_cast<const MainCharacterProfile*>(&challenger) == nullptr && CanShowLevel(challenger.level);
}
