#include "profile/player/CharacterManager.h"

#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "game/powerups/Powerup.h"
#include "profile/player/PlayerProfile.h"
#include "ui/onboarding/OnboardingServices.h"

namespace {

class StoredOnboardingProgress : public OnboardingProgress {
    int CompletedOnboards() const override { return CharacterManager::Player().completedOnboards; }
    void SetCompletedOnboards(int onboardId) override { CharacterManager::Player().completedOnboards = onboardId; }
    bool IsCompletedApart(int onboardId) const override {
        return std::ranges::find(CharacterManager::Player().completedApartOnboards, onboardId) !=
               CharacterManager::Player().completedApartOnboards.end();
    }
    void CompleteApart(int onboardId) override {
        if (!IsCompletedApart(onboardId)) {
            CharacterManager::Player().completedApartOnboards.push_back(onboardId);
        }
    }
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
