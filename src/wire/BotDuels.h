#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// A duel against a bot, which the game plays alone. A search that ended in a bot, or a bot's rematch, asks the
/// backend for a ticket before the duel starts, which charges the player's rank as any duel's start does; at the end
/// the game sends the duel's record with the ticket, and the server replays it by the rules before it settles the duel.
namespace Wire::BotDuels {

inline constexpr std::string_view kTicketRoute = "duels/bot/ticket";
inline constexpr std::string_view kResultRoute = "duels/bot/result";

/// The board as the rules number it: each side's six pits in sowing order and then its store, the first side first.
using Counts = std::array<std::int64_t, 14>;

inline constexpr TextRule kTicket{.minLength = 32, .maxLength = 32, .letters = TextRule::Letters::UpperHex};
inline constexpr TextRule kGameId{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
/// A whole duel, rematches aside, never takes more steps than this.
inline constexpr std::size_t kMostSteps = 1000;
/// The most stones that a board holds.
inline constexpr std::int64_t kMostStones = 1000;

struct TicketRequest {
    std::string gameId;

    static TicketRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct Ticket {
    std::string ticket;

    static Ticket Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// One step of the duel: a sowing from a pit of the side to move; or a powerup used on a pit, or the pits topped up
/// after a tie, with the board that it left; or the turn passed to the other side, as when its time ran out.
struct Step {
    enum class Kind { Sow, Powerup, TopUp, Pass };

    Kind kind = Kind::Sow;
    /// The pit, 0 to 5 in the mover's sowing order; a powerup's target is on either side, stores included.
    int side = 0;
    int pit = 0;
    std::string powerup;
    Counts after{};

    bool operator==(const Step&) const = default;
};

struct Record {
    std::string ticket;
    Counts opening{};
    /// The side whose row runs the other way, which decides the pits that face each other.
    int reversed = 1;
    /// The player's side; the bot plays the other.
    int human = 0;
    int first = 0;
    std::vector<Step> steps;
    /// The player gave up.
    bool forfeit = false;
    int winner = 0;
    /// The winner's point rank, 0 to 5.
    int pointRank = 0;

    static Record Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct ResultReply {
    /// The duel counted as the player's win.
    bool won = false;

    static ResultReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

}  // namespace Wire::BotDuels
