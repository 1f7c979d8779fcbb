/*
 * Moves the player's progress ahead without playing duels, then restarts the game on it.
 * ReachLevel walks the map's nodes, upgrades the box level at each chest, hands uncompleted
 * challengers to Beat, and marks the lessons as learned. Newcomer leaves everything to the driver.
 */
#include "drive/Command.h"
#include "economy/boxes/GachaManager.h"
#include "economy/map/ChallengerDisplay.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "economy/map/UpgradeChestDisplay.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/MainCharacterProfile.h"
#include "match/board/Powerup.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace Drive {
namespace {

/// Beyond every tutorial stage and onboarding.
constexpr int kEverythingLearned = 1000;

void Beat(CharacterProfile& challenger) {
    ChallengerProgressSetV2& progress = CharacterManager::Player().challengerProgressV2;
    // Winning level 4, for example, records the rank at 4 and unlocks 5.
    progress.GetChallengerProgress(challenger.level)->rank = Rank::Two;
    progress.UnlockChallenger(challenger.level + 1);
    for (const auto& prize : challenger.prizes) {
        prize->Claim();
    }
    // Only main characters have an introduction and a boss chest to settle.
    if (dynamic_cast<MainCharacterProfile*>(&challenger) != nullptr) {
        progress.SetIntroduced(challenger.level);
        progress.OpenBossChest(challenger.level);
    }
}

void ReachLevel(const Invocation& call) {
    const int level = call.arguments[0].Integer();
    ChallengeManager& campaign = *ChallengeManager::Instance();
    // Checked before anything is changed. The current level itself is allowed; a lower one is not,
    // as progress is never taken back here.
    if (level < campaign.CurrentChallengerLevel() || !campaign.GetChallengerAtLevel(level)) {
        throw std::invalid_argument("that level does not lie ahead");
    }
    PlayerProfile& player = CharacterManager::Player();
    // The map is found even while its page is inactive. The walk relies on Nodes() listing the
    // nodes in the order of the path.
    for (const auto& node : Engine::FindInScene<ChallengerMapDisplay>(Engine::Include::Inactive)->Nodes()) {
        if (const auto chest = node.As<UpgradeChestDisplay>()) {
            GachaManager::Instance()->UpgradeGachaBoxLevelTo(chest->ChestLevel());
        } else if (const auto challenger = node.As<ChallengerDisplay>(); challenger && challenger->Level() == level) {
            // Stops at the wanted challenger, who stays unbeaten, and so leaves the chests after
            // it alone.
            break;
        } else if (challenger && !challenger->IsCompleted()) {
            Beat(*campaign.GetChallengerAtLevel(challenger->Level()));
        }
    }
    player.learnedGameRules = kEverythingLearned;
    player.completedOnboards = kEverythingLearned;
    player.completedApartOnboards = {PlayerProfile::kAvatarSetupOnboard};
    player.tutoredPowerups = Engine::Content().TemplateComponents<Powerup>();
    // Comes last, so that the game starts with all the changes above in the profile.
    call.driver.Restart();
    call.driver.RunSeconds(1);
}

void Newcomer(const Invocation& call) {
    call.driver.RestartAsNewcomer();
}

const CommandSet kLevelCommands{
    {"newcomer", "Restart with the start inside a duel and the onboardings, which are otherwise left out", Newcomer},
    {"level N", "Restart with the levels before N won, their prizes and chests taken, and nothing left to learn",
     ReachLevel},
};

}  // namespace
}  // namespace Drive
