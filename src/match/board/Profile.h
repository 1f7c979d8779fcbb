#pragma once

#include <vector>

#include "engine/content/Asset.h"

class Ball;
class Look;
class Powerup;
struct AvatarView;
struct GameResults;

/// Who stands behind a side of the board: the local player's record, a challenger, or an online opponent. The board,
/// the results and the avatar stage know a player only as this.
class Profile : public Engine::Asset {
public:
    virtual Look& CurrentLook() = 0;
    /// The templates of the profile's stones.
    virtual std::vector<Engine::Ref<Ball>> GetBalls() const = 0;
    /// Those that fill its pits: its loadout's, if it has one.
    virtual std::vector<Engine::Ref<Ball>> GetBallsToPlay() { return GetBalls(); }
    virtual std::vector<Engine::Ref<Powerup>> GetPowerups() const = 0;
    virtual AvatarView GetAvatarView() const = 0;
    virtual bool IsLocalPlayer() const { return false; }

    /// Each is told once for a finished game, with the prepared results.
    virtual void OnVictory(const GameResults& /*gameResults*/) {}
    virtual void OnDefeat(const GameResults& /*gameResults*/) {}

    /// Tells the stage when a profile that it already shows has a new look. It is not saved.
    std::string LookId;
};
