#include "server/duels/OwnedValues.h"

#include "server/http/Router.h"
#include "wire/Backend.h"

namespace Server {

void ExpectStanding(DuelLedger& ledger, const std::string& player,
                    const std::function<std::string(const Standing&)>& differs, std::chrono::milliseconds catchUp) {
    const std::uint64_t seen = ledger.Moves(player);
    std::string difference = differs(ledger.Of(player));
    if (difference.empty())
        return;
    const bool inPlay = ledger.Searches().IsLinked(player) || ledger.IsInPlay(player);
    if (inPlay && ledger.WaitForMove(player, seen, catchUp))
        difference = differs(ledger.Of(player));
    if (!difference.empty())
        throw Refusal(409, Wire::Backend::Code::kServerKeeps, difference);
}

}  // namespace Server
