/*
 * Links the local player's record to code that knows only an interface. Initialize provides small
 * adapters for onboarding, prizes, countdowns and powerup stacks, and each of them looks the
 * player up anew at every call instead of holding on to it. State therefore stays in the player's
 * record, and the adapters have none of their own.
 */
#include "profile/player/CharacterManager.h"

#include <algorithm>

#include "economy/prizes/PrizeReceiver.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Powerup.h"
#include "profile/player/PlayerProfile.h"
#include "ui/onboarding/OnboardingServices.h"

namespace {

class StoredOnboardingProgress : public OnboardingProgress {
    int CompletedOnboards() const override { return CharacterManager::Player().completedOnboards; }
    // Overwrites the number, even with a lower one: 3 set after 5 leaves 3. The onboards completed
    // apart are a separate list that this does not touch.
    void SetCompletedOnboards(int onboardId) override { CharacterManager::Player().completedOnboards = onboardId; }
    bool IsCompletedApart(int onboardId) const override {
        return std::ranges::find(CharacterManager::Player().completedApartOnboards, onboardId) !=
               CharacterManager::Player().completedApartOnboards.end();
    }
    void CompleteApart(int onboardId) override {
        // Keeps each id in the list once, however often it is completed.
        if (!IsCompletedApart(onboardId)) {
            CharacterManager::Player().completedApartOnboards.push_back(onboardId);
        }
    }
};

/// What prizes grant goes to the local player.
class StoredPrizeReceiver : public PrizeReceiver {
    void Claim(const std::string& uniquePrizeId) override { CharacterManager::Player().Claim(uniquePrizeId); }
    bool IsClaimed(const std::string& uniquePrizeId) const override {
        return CharacterManager::Player().IsClaimed(uniquePrizeId);
    }
    // Goes through the profile's own method, so a powerup from a prize is reported and announced
    // to the unlock listeners like any other.
    void UnlockPowerup(Powerup& powerup) override { CharacterManager::Player().UnlockPowerup(powerup); }
    void AddWare(Mercantile::Ware& ware) override { CharacterManager::Player().AddWare(ware); }
    void AddMultiWare(const Mercantile::MultiWare& multiWare) override {
        CharacterManager::Player().AddMultiWare(multiWare);
    }
    // Asks only what the player owns. A ware that is merely in defaultInventory is not looked at
    // here.
    bool HasWare(Engine::Ref<Mercantile::Ware> ware) const override {
        return CharacterManager::Player().inventory.HasWare(ware);
    }
    bool HasMultiWare(const Mercantile::MultiWare& multiWare) const override {
        return CharacterManager::Player().multiWareInventory.HasMultiWare(multiWare);
    }
    // Being tutored is kept apart from being unlocked, so this says nothing about
    // unlockedPowerups.
    bool WasTutored(Engine::Ref<Powerup> powerup) const override {
        return std::ranges::find(CharacterManager::Player().tutoredPowerups, powerup) !=
               CharacterManager::Player().tutoredPowerups.end();
    }
};

/// The countdowns are kept in the local player's record.
class StoredTimeKeeper : public TimeManager::TimeKeeperSource {
    // The record itself serves as the keeper, so a countdown set through it is set in the record.
    Engine::Ref<TimeManager::TimeKeeper> Keeper() override { return CharacterManager::Instance()->player; }
};

/// The stacks of the local player's powerups, for the match.
class StoredPowerupSource : public Loadout::PowerupSource {
    // A reference and not a copy, so stacks that the match changes are changed in the record.
    Mercantile::MultiWareInventory& MultiWareInventory() override {
        return CharacterManager::Player().multiWareInventory;
    }
};

}  // namespace

ULVARO_REGISTER(CharacterManager);

// The unlock listeners are left out of the description, so they have to be added again in each
// run.
void CharacterManager::Describe(Engine::TypeBuilder<CharacterManager>& type) {
    type.Base<ManagerBase>()
        .Field("player", &CharacterManager::player)
        .Field("defaultInventory", &CharacterManager::defaultInventory)
        .Field("defaultBackdrop", &CharacterManager::defaultBackdrop);
}

void CharacterManager::Initialize() {
    Manager::Initialize();
    // The adapters reach for the player only when they are called, so player need not be set yet
    // at this point.
    Engine::Provide<OnboardingProgress>(std::make_shared<StoredOnboardingProgress>());
    Engine::Provide<Loadout::PowerupSource>(std::make_shared<StoredPowerupSource>());
    Engine::Provide<PrizeReceiver>(std::make_shared<StoredPrizeReceiver>());
    Engine::Provide<TimeManager::TimeKeeperSource>(std::make_shared<StoredTimeKeeper>());
}

// Needs player to be set, as it is dereferenced without a check.
Profile& CharacterManager::LocalProfile() const {
    return *player;
}

// PlayerProfile::UnlockPowerup calls this after it has listed the powerup, so a listener already
// finds it in unlockedPowerups. A powerup that was unlocked before does not come here again.
void CharacterManager::TriggerUnlockPowerupListeners(Powerup& powerup) const {
    unlockListeners.Trigger(&UnlockPowerupListener::OnUnlockPowerup, powerup);
}

void Access::Describe(Engine::TypeBuilder<Access>& type) {
    type.Field("profileAccess", &Access::profileAccess);
}
