#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "server/duels/DuelLedger.h"

namespace Server {

/// How long a client's write of a value that the ledger keeps may wait for the ledger to reach it. The game writes
/// its charge and its redemption over another socket than the duel's, so either may come a moment before the duel's
/// start or end that makes it true.
inline constexpr std::chrono::milliseconds kLedgerCatchUp{3000};
/// How often such a wait looks at the store again.
inline constexpr std::chrono::milliseconds kLedgerLook{250};

/// Takes a client's write of what the ledger keeps only where it holds the ledger's value: `Differs` gives what
/// differs, or the empty text. Where something differs and the player is in play (linked to the room service, or in a
/// duel not yet settled), waits for the player's standing to move (at most `catchUp`), asking again each time that it
/// moves and every `kLedgerLook`; then refuses with 409 and the difference.
void ExpectStanding(DuelLedger& ledger, const std::string& player,
                    const std::function<std::string(const Standing&)>& differs,
                    std::chrono::milliseconds catchUp = kLedgerCatchUp);

}  // namespace Server
