/*
 * Builds the HTTP services over one store and one ledger, loads their optional word list and
 * country ranges, and then hands their routes to a router.
 */
#include "server/ServiceRoutes.h"

#include "engine/base/Log.h"

namespace Server {

// `backend` must stay the first member declared in the class: members are built in that order, and
// three later ones take its accounts.
ServiceRoutes::ServiceRoutes(Database& database, const Clock& clock, const Clock& serverTime, DuelLedger& ledger,
                             const ServerOptions& options)
    : backend(database, clock, serverTime, ledger),
      botDuels(clock, backend.GetAccounts(), ledger, options.leastBotSowing),
      gameServices(database, clock),
      leaderboards(database, clock, backend.GetAccounts(), ledger),
      geo(options.defaultCountry),
      devPayments(database, clock, backend.GetAccounts(), options.devSmsOutcomes),
      servesDevPayments(options.devPayments) {
    if (!options.profanityWords.empty()) {
        const Profanity profanity = Profanity::Load(options.profanityWords);
        Engine::Log::Info("Masking " + std::to_string(profanity.Size()) + " words in names");
        backend.UseProfanity(profanity);
    } else {
        Engine::Log::Warning("No list of words to mask: names are checked for their length and characters only");
    }
    if (!options.geoRanges.empty())
        geo.LoadRanges(options.geoRanges);
}

void ServiceRoutes::AddTo(Router& router) {
    backend.AddTo(router);
    botDuels.AddTo(router);
    gameServices.AddTo(router);
    leaderboards.AddTo(router);
    geo.AddTo(router);
    // The payment service is built either way; the flag decides only whether its routes exist.
    if (servesDevPayments) {
        devPayments.AddTo(router);
        Engine::Log::Info("Serving the payment service of development runs");
    }
}

}  // namespace Server
