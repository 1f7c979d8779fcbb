#include "profile/player/CharacterManager.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "game/powerups/Powerup.h"
#include "profile/player/PlayerProfile.h"
#include "ui/onboarding/OnboardingServices.h"

namespace {

class StoredOnboardingProgress : public OnboardingProgress {
    int CompletedOnboards() const override { return CharacterManager::Player().completedOnboards; }
    void SetCompletedOnboards(int onboardId) override { CharacterManager::Player().completedOnboards = onboardId; }
};

}  // namespace

ULVARO_REGISTER(CharacterManager);

void CharacterManager::Describe(Engine::TypeBuilder<CharacterManager>& type) {
    type.Base<ManagerBase>()
        .Field("player", &CharacterManager::player)
        .Field("defaultInventory", &CharacterManager::defaultInventory)
        .Field("defaultBackdrop", &CharacterManager::defaultBackdrop);
}

void CharacterManager::Initialize() {
    Manager::Initialize();
    Engine::Provide<OnboardingProgress>(std::make_shared<StoredOnboardingProgress>());
}

Profile& CharacterManager::LocalProfile() const {
    return *player;
}

void CharacterManager::TriggerUnlockPowerupListeners(Powerup& powerup) const {
    unlockListeners.Trigger(&UnlockPowerupListener::OnUnlockPowerup, powerup);
}

void Access::Describe(Engine::TypeBuilder<Access>& type) {
    type.Field("profileAccess", &Access::profileAccess);
}
