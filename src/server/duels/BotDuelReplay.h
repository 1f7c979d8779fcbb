#pragma once

#include <stdexcept>

#include "wire/BotDuels.h"

namespace Server {

/// A record that could not have been played: its text names the step.
class ImpossibleDuel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Replays a bot duel's record by the rules of a duel: every sowing must be one that the side to move may make, and
/// the duel must end where the rules end it, with the winner that the record names. The computer's choices are the
/// game's, planned with randomness that the server does not share, so they are checked as any side's: for being
/// allowed, not for being what the bot would have chosen. A powerup or a tie's top-up gives the board that it left,
/// which is checked for what such a step can do: a powerup costs its user's store and leaves the other store as it
/// was; a top-up follows a tie, leaves the stores and adds at most two stones to a pit. Gives whether the player won;
/// throws `ImpossibleDuel`.
bool ReplayBotDuel(const Wire::BotDuels::Record& record);

/// The sowings of the record, which each take the game a moment to show.
std::size_t Sowings(const Wire::BotDuels::Record& record);

}  // namespace Server
