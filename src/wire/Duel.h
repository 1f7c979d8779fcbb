#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "wire/Fields.h"

/// The events that the two games of a duel raise in their room, as the server reads them to referee the duel. The
/// games' own records write them; these are the same keys, read under the server's bounds.
namespace Wire::Duel {

/// The event codes of a duel's room: an action, and a barrier that every player must reach.
inline constexpr int kActionCode = 10;
inline constexpr int kSyncCode = 11;
/// The longest barrier id that a game uses.
inline constexpr std::size_t kMaxSyncIdBytes = 32;

/// A sowing: the move of the board's list, and the pit in the sender's numbering.
struct Move {
    std::int64_t moveIndex = 0;
    std::int64_t playerIndex = 0;
    std::int64_t slotIndex = 0;
};

struct PowerupUse {
    std::string powerupId;
    std::int64_t playerIndex = 0;
    std::int64_t slotIndex = 0;
};

/// The sender's stack after a draw.
struct Draw {
    std::vector<std::string> powerups;
};

/// The stones an opening or a tie adds, from the sender's side: its first board player's row, then its second's.
struct Populate {
    std::vector<std::int64_t> player1Slots;
    std::int64_t player1Store = 0;
    std::vector<std::int64_t> player2Slots;
    std::int64_t player2Store = 0;
};

struct Forfeit {};

/// The sender's final point rank of the game.
struct GameOverRank {
    std::int64_t rank = 0;
};

struct RematchRequest {};

using Record = std::variant<Move, PowerupUse, Draw, Populate, Forfeit, GameOverRank, RematchRequest>;

struct Action {
    /// Whom the envelope names as its sender.
    std::string provider;
    Record record;
};

/// Throws `Invalid` for an envelope that does not read, a type that is no duel record, or a record that does not fit
/// its type.
Action ReadAction(const Engine::JsonValue& content);

/// The id of a barrier, or empty for content that is none.
std::string ReadSyncId(const Engine::JsonValue& content);

}  // namespace Wire::Duel
