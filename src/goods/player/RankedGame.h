#pragma once

#include <string>

#include "engine/reflection/Forward.h"

/// What one online game did to the duel rank, kept in the player's record so that a restart or a kill never charges,
/// redeems or pays the same game twice.
struct RankedGame {
    static void Describe(Engine::TypeBuilder<RankedGame>& type);

    std::string gameId;
    int heldRank = 0;
    int rankChange = 0;
    /// The rank last sent for the game: the charged one, then the redeemed one after a win.
    int newRank = 0;
    /// A win was redeemed with this reward, so `newRank` is the rank after it.
    bool won = false;
    /// The server holds the redeemed rank.
    bool redeemed = false;
    /// The rank-up prizes were paid.
    bool paid = false;
};
