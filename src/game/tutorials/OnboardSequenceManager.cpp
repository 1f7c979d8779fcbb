#include "game/tutorials/OnboardSequenceManager.h"

#include "economy/map/ChallengerDisplay.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/match/results/ChallengeGameOverDisplay.h"
#include "match/board/Duel.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "ui/shell/UIManager.h"

namespace {

/// Long enough for the first opponent to have taken the stage.
constexpr float kAvatarHiddenSeconds = 3;

/// Tells the map how the level's node looked last, so that it animates only what the player is there to see.
void SetMapNodeShown(int level, bool completed) {
    for (const auto& node : UIManager::Instance()->FindScreen<ChallengerMapDisplay>()->Nodes()) {
        if (const auto challenger = node.As<ChallengerDisplay>(); challenger && challenger->Level() == level) {
            challenger->wasAvailableOnMap = true;
            challenger->wasCompleted = completed;
        }
    }
}

}  // namespace

ULVARO_REGISTER(OnboardSequenceManager);

void OnboardSequenceManager::Describe(Engine::TypeBuilder<OnboardSequenceManager>& type) {
    type.Base<ManagerBase>()
        .Field("immediateLoadLevelsUpTo", &OnboardSequenceManager::immediateLoadLevelsUpTo)
        .Field("consecutiveLevelsUpTo", &OnboardSequenceManager::consecutiveLevelsUpTo);
}

void OnboardSequenceManager::WhenStarted() {
    ChallengeManager& campaign = *ChallengeManager::Instance();
    if (campaign.CurrentChallengerLevel() <= immediateLoadLevelsUpTo) {
        campaign.CasualChallengeCharacter(*campaign.CurrentChallenger());
        HidePlayerAvatarTemporarily();
    }
    if (campaign.CurrentChallengerLevel() <= consecutiveLevelsUpTo) {
        GameModeManager::Instance()->AddGameModeListener<Duel>(this);
    }
}

void OnboardSequenceManager::OnGameModeStart(GameMode& gameMode) {
    const int level = ChallengeManager::Instance()->CurrentChallengerLevel();
    auto& results = *gameMode.GetNode().FindBelow<ChallengeGameOverDisplay>(Engine::Include::Inactive);
    results.shouldGoToNextChallenger = level < consecutiveLevelsUpTo;
    results.shouldHidePlayerAvatar = level <= consecutiveLevelsUpTo;
    if (level <= consecutiveLevelsUpTo) {
        SetMapNodeShown(level, level < consecutiveLevelsUpTo);
    }
}

void OnboardSequenceManager::HidePlayerAvatarTemporarily() {
    // The whole slot, so that a rig which is yet to be built waits until it is shown.
    const Engine::Ref<Engine::Node> slot = AvatarManager::Instance()->Stage().PlayerSlot().GetNode();
    slot->SetActive(false);
    RunAfter(kAvatarHiddenSeconds, [slot] { slot->SetActive(true); });
}
