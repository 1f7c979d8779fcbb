#include "profile/avatars/AvatarManager.h"

#include "engine/reflection/Reflect.h"
#include "profile/avatars/AvatarDefaults.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/player/Profile.h"

namespace {

constexpr float kEntranceSeconds = 1.5f;

}  // namespace

ULVARO_REGISTER(AvatarManager);

void AvatarManager::Describe(Engine::TypeBuilder<AvatarManager>& type) {
    type.Base<ManagerBase>().Field("playerAvatarSet", &AvatarManager::playerAvatarSet);
}

float AvatarManager::GetSetupTime(const Profile& profile) const {
    return Stage().OpponentSlot().HasAvatar(profile) ? 0 : kEntranceSeconds;
}

void AvatarManager::TransitionToOpponent(Profile& profile) {
    Stage().TransitionToOpponent(profile);
}

void AvatarManager::TransitionToOpponentVersus(Profile& profile) {
    Stage().TransitionToOpponentVersus(profile);
}

void AvatarManager::TransitionToPlayer() {
    Stage().PlayerSlot().SetAvatar(AvatarDefaults::Find().LocalProfile());
    Stage().TransitionToPlayer();
}

void AvatarManager::TransitionToPlayerVictor() {
    Stage().TransitionToPlayerVictor();
}

void AvatarManager::TransitionToOpponentVictor() {
    Stage().TransitionToOpponentVictor();
}
