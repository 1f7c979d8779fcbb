/*
 * Forwards the calls of the match and the screens to one stage, and works out how long an
 * opponent's entrance takes. `Initialize` provides the match with a small adapter that holds no
 * state and looks the manager up at each call.
 */
#include "profile/avatars/AvatarManager.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "match/board/OpponentStage.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarDefaults.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"

namespace {

constexpr float kEntranceSeconds = 1.5f;

/// The match's way on to the stage.
class AvatarStage : public OpponentStage {
    float SetupTime(const Profile& profile) const override { return AvatarManager::Instance()->GetSetupTime(profile); }
    void ShowOpponent(Profile& profile) override { AvatarManager::Instance()->TransitionToOpponent(profile); }
};

}  // namespace

ULVARO_REGISTER(AvatarManager);

void AvatarManager::Describe(Engine::TypeBuilder<AvatarManager>& type) {
    type.Base<ManagerBase>().Field("playerAvatarSet", &AvatarManager::playerAvatarSet);
}

void AvatarManager::Initialize() {
    Manager::Initialize();
    Engine::Provide<OpponentStage>(std::make_shared<AvatarStage>());
}

float AvatarManager::GetSetupTime(const Profile& profile) const {
    // The opponent slot counts even when it is not on view: its present profile gives 0 seconds,
    // another one or an empty slot 1.5.
    return Stage().OpponentSlot().HasAvatar(profile) ? 0 : kEntranceSeconds;
}

void AvatarManager::TransitionToOpponent(Profile& profile) {
    Stage().TransitionToOpponent(profile);
}

void AvatarManager::TransitionToOpponentVersus(Profile& profile) {
    Stage().TransitionToOpponentVersus(profile);
}

void AvatarManager::TransitionToPlayer() {
    // Must come first: after a change of opponents the player slot may hold a former opponent, and
    // the stage would show that one.
    Stage().PlayerSlot().SetAvatar(AvatarDefaults::Find().LocalProfile());
    Stage().TransitionToPlayer();
}

void AvatarManager::TransitionToPlayerVictor() {
    Stage().TransitionToPlayerVictor();
}

void AvatarManager::TransitionToOpponentVictor() {
    Stage().TransitionToOpponentVictor();
}
