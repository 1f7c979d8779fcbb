#include "server/duels/OwnedValues.h"

#include <algorithm>

#include "server/http/Router.h"
#include "wire/Backend.h"

namespace Server {

void ExpectStanding(DuelLedger& ledger, const std::string& player,
                    const std::function<std::string(const Standing&)>& differs, std::chrono::milliseconds catchUp) {
    std::uint64_t seen = ledger.Moves(player);
    std::string difference = differs(ledger.Of(player));
    if (difference.empty())
        return;
    if (ledger.Searches().IsLinked(player) || ledger.IsInPlay(player)) {
        // This process's own settlements wake the wait at once; one that another process wrote to the store is seen
        // at the next look.
        const auto until = std::chrono::steady_clock::now() + catchUp;
        for (auto now = std::chrono::steady_clock::now(); !difference.empty() && now < until;
             now = std::chrono::steady_clock::now()) {
            const auto slice = std::min<std::chrono::steady_clock::duration>(kLedgerLook, until - now);
            if (!ledger.WaitForMove(player, seen, std::chrono::duration_cast<std::chrono::milliseconds>(slice)))
                break;
            seen = ledger.Moves(player);
            difference = differs(ledger.Of(player));
        }
    }
    if (!difference.empty())
        throw Refusal(409, Wire::Backend::Code::kServerKeeps, difference);
}

}  // namespace Server
