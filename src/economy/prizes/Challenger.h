#pragma once

#include "economy/prizes/Prize.h"
#include "goods/stars/Ranker.h"

class GameMode;

/// What rewards need to know of an opponent in the campaign, whose profile implements it.
struct Challenger {
    /// The highest level that the player has reached.
    static int CurrentLevel();
    /// Throws when the game's opponent is no challenger.
    static const Challenger& Of(const GameMode& gameMode);

    virtual ~Challenger() = default;
    virtual int ChallengerLevel() const = 0;
    /// What a win against it pays, besides the coins for the rank.
    virtual const Prize::List& GetPrizes() const = 0;

    /// The player's best against it so far.
    Rank BestRank() const;
};
