#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

/// What a ranked duel puts at stake, in duel rank points: the game charges and pays by it, and the server keeps every
/// player's rank by the same numbers.
namespace DuelStakes {

/// The most points that one duel can cost.
inline constexpr std::int64_t kForfeitConsequence = 7;

/// The stones in a store that win a duel.
inline constexpr std::int64_t kTargetStones = 30;

/// The points that a win earns, by the winner's point rank from 0 to 5.
inline constexpr std::array<std::int64_t, 6> kWinRewards = {10, 15, 20, 25, 30, 40};

/// What the start of a duel charges a player who holds `rank`, as a cost (0 or more).
inline constexpr std::int64_t Charge(std::int64_t rank, std::int64_t consequence = kForfeitConsequence) {
    return std::min(consequence, std::max<std::int64_t>(rank, 0));
}

/// What a win of that point rank earns, or none for a point rank out of the table.
inline constexpr std::int64_t Reward(int pointRank) {
    return pointRank >= 0 && pointRank < static_cast<int>(kWinRewards.size())
               ? kWinRewards[static_cast<std::size_t>(pointRank)]
               : 0;
}

}  // namespace DuelStakes
