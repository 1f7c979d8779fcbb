#pragma once

#include <string>
#include <vector>

#include "game/match/hud/RoundDisplays.h"
#include "match/board/Loadout.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"

class DuelPlayer;

/// The online opponent as the game can show and play against it: a look, stones, powerups, a backdrop and colours,
/// refilled from each opponent's duel record.
class MultiplayerOpponentProfile : public Profile, public Loadout::LoadoutProvider, public NamedChallenger {
public:
    static void Describe(Engine::TypeBuilder<MultiplayerOpponentProfile>& type);

    void BuildFrom(const DuelPlayer& duelPlayer);
    /// What the record says the player wears, in its colours; wares and colours it cannot read are left out.
    static Look LookOf(const DuelPlayer& duelPlayer);

    Look& CurrentLook() override { return look; }
    std::vector<Engine::Ref<Ball>> GetBalls() const override { return balls; }
    std::vector<Engine::Ref<Powerup>> GetPowerups() const override { return powerups; }
    AvatarView GetAvatarView() const override { return avatarView; }
    Loadout& GetLoadout() override { return loadout; }
    /// The name as the record gives it, shown as text.
    std::string ChallengerName() const override { return username; }

    Look look;
    std::vector<Engine::Ref<Ball>> balls;
    std::vector<Engine::Ref<Powerup>> powerups;
    AvatarView avatarView;
    Loadout loadout;
    std::string username;
};
