#pragma once

#include "foundation/core/Manager.h"

class PlayerAvatarSet;
class Profile;

/// The way to the avatar stage for the match and the screens.
class AvatarManager : public Manager<AvatarManager> {
public:
    static void Describe(Engine::TypeBuilder<AvatarManager>& type);

    /// Also provides the match's `OpponentStage`.
    void Initialize() override;

    PlayerAvatarSet& Stage() const { return *playerAvatarSet; }

    /// The seconds that the stage needs to bring this opponent on; none for one who is there already.
    float GetSetupTime(const Profile& profile) const;
    void TransitionToOpponent(Profile& profile);
    void TransitionToOpponentVersus(Profile& profile);
    /// Brings the local player back to the player's side, and shows that side.
    void TransitionToPlayer();
    void TransitionToPlayerVictor();
    void TransitionToOpponentVictor();

private:
    Engine::Ref<PlayerAvatarSet> playerAvatarSet;
};
