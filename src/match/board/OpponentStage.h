#pragma once

class Profile;

/// Brings the opponent of a game on to the stage before it begins. The avatars' stage provides it, so that a duel needs
/// no screen of its own; without it, a game begins at once.
class OpponentStage {
public:
    virtual ~OpponentStage() = default;

    /// The seconds that the stage needs to bring this opponent on; none for one who is there already.
    virtual float SetupTime(const Profile& profile) const = 0;
    virtual void ShowOpponent(Profile& profile) = 0;
};
