#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "rules/MindPowerup.h"

/// What the board of an online duel holds, as both games and the server know it: the powerups and the stones that
/// carry an immunity, each under the id that the duel's messages name it by (its place in the table of saved items).
/// The game's content must agree with it; a test holds the two together.
namespace OnlineCatalogue {

struct PowerupEntry {
    std::string_view id;
    PowerupKind kind;
    int cost;
};

struct StoneEntry {
    std::string_view id;
    PowerupKind immuneTo;
};

std::span<const PowerupEntry> Powerups();
/// The stones with an immunity, both as templates and as the wares that hold them.
std::span<const StoneEntry> Stones();

const PowerupEntry* FindPowerup(std::string_view id);
/// What a side that plays with these stones is immune to.
template <class Ids>
PowerupImmunities ImmunitiesOf(const Ids& stoneIds);

/// The board's own numbers: the one move of its list (a sowing), the side that each game gives its own pits in what it
/// sends, the most stones an opening or a tie puts into a pit, and the point ranks.
inline constexpr int kMoves = 1;
inline constexpr int kOwnSide = 1;
inline constexpr int kLargestFill = 5;
inline constexpr int kLargestTopUp = 2;
inline constexpr int kMaxPowerups = 3;
inline constexpr int kMaxPointRank = 5;
/// When the game ends: a store at the target, a lead of the difference, or an empty row.
inline constexpr int kVictoryBalls = 30;
inline constexpr int kVictoryDifference = 30;

}  // namespace OnlineCatalogue

template <class Ids>
PowerupImmunities OnlineCatalogue::ImmunitiesOf(const Ids& stoneIds) {
    PowerupImmunities immunities = 0;
    for (const auto& id : stoneIds) {
        for (const StoneEntry& stone : Stones()) {
            if (stone.id == id) {
                immunities |= ImmunityTo(stone.immuneTo);
            }
        }
    }
    return immunities;
}
