/*
 * Gives static access to the one player record and holds the defaults that fill in where the
 * player has equipped nothing. It also passes on word of each newly unlocked powerup to its
 * listeners.
 */
#pragma once

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"
#include "goods/wallet/WareInventory.h"
#include "profile/avatars/AvatarDefaults.h"

class PlayerProfile;
class Powerup;

/// The way to the local player's record, and to what every player has from the start.
class CharacterManager : public Manager<CharacterManager>, public AvatarDefaults {
public:
    struct UnlockPowerupListener {
        virtual ~UnlockPowerupListener() = default;
        virtual void OnUnlockPowerup(Powerup& powerup) = 0;
    };

    static void Describe(Engine::TypeBuilder<CharacterManager>& type);
    // Needs both the manager's instance and its player; neither is checked here.
    static PlayerProfile& Player() { return *Instance()->player; }

    void Initialize() override;

    Profile& LocalProfile() const override;
    Engine::Ref<Backdrop> DefaultBackdrop() const override { return defaultBackdrop; }

    void AddUnlockPowerupListener(Engine::Ref<UnlockPowerupListener> listener) { unlockListeners.Add(listener); }
    void RemoveUnlockPowerupListener(Engine::Ref<UnlockPowerupListener> listener) { unlockListeners.Remove(listener); }
    void TriggerUnlockPowerupListeners(Powerup& powerup) const;

    Engine::Ref<PlayerProfile> player;
    // Fallback, not property: PlayerProfile reads it for balls and looks, and does not copy it
    // into the player's own inventory.
    Mercantile::WareInventory defaultInventory;
    Engine::Ref<Backdrop> defaultBackdrop;

private:
    // Runtime state only; Describe does not list it.
    Engine::Listeners<UnlockPowerupListener> unlockListeners;
};

/// Names a profile.
struct Access {
    static void Describe(Engine::TypeBuilder<Access>& type);

    Engine::Ref<Profile> profileAccess;
};
