/*
 * Answers two requests of a logged-in player: one opens a duel against the bot in the ledger and
 * gives its ticket, the other takes the duel's record and settles it. The ticket is the duel's id
 * in the ledger, which ties the two together; nothing of the duel is kept here between them. The
 * record is checked and replayed before the settlement, so one that fails there leaves the duel
 * open.
 */
#include "server/duels/BotDuelRoutes.h"

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/backend/Accounts.h"
#include "server/duels/BotDuelReplay.h"
#include "server/duels/DuelLedger.h"
#include "server/http/Router.h"
#include "wire/Backend.h"
#include "wire/BotDuels.h"

namespace Server {

namespace BotDuels = Wire::BotDuels;
namespace Code = Wire::Backend::Code;

namespace {

constexpr std::string_view kRoot = "/backend/v1/";
/// The bytes of a ticket's random part.
constexpr std::size_t kTicketBytes = 16;

}  // namespace

void BotDuelRoutes::AddTo(Router& router) {
    const Router::Private loggedIn{.sessions = accounts.Logins()};
    router.Add("POST", std::string(kRoot) + std::string(BotDuels::kTicketRoute), loggedIn,
               [this](const Request& request, const std::string& player) {
                   // Read before the search is taken, so that a body whose reading throws does not
                   // use the search up.
                   BotDuels::TicketRequest::Read(ReadBody(request));
                   // Only a search that found nobody, or a bot duel just settled, leads to a duel against a bot.
                   if (!ledger.Searches().TakeForBot(player, Searches::Clock::now()))
                       throw Refusal(409, Code::kServerKeeps,
                                     "No search of the player's ended without an opponent just now");
                   const BotDuels::Ticket ticket{.ticket = Secrets::MakeHexId(kTicketBytes)};
                   // The player is side 0 and the bot side 1, which the result route counts on,
                   // whichever side the record gives the human.
                   ledger.Began(ticket.ticket, {player, DuelLedger::kBotSide});
                   return Reply::Json(ticket.Write());
               });
    router.Add("POST", std::string(kRoot) + std::string(BotDuels::kResultRoute), loggedIn,
               [this](const Request& request, const std::string& player) {
                   const BotDuels::Record record = BotDuels::Record::Read(ReadBody(request));
                   // A settled duel is no longer open, so its ticket and an unknown one look alike
                   // here. The ledger also holds duels between two players, which this route must
                   // not settle.
                   const std::optional<DuelLedger::OpenDuel> duel = ledger.Open(record.ticket);
                   if (!duel || duel->players[1] != DuelLedger::kBotSide)
                       throw Refusal(409, Code::kServerKeeps, "The ticket is unknown, or its result was taken already");
                   if (duel->players[0] != player)
                       throw Refusal(403, Code::kInvalidRequest, "The ticket is not the caller's");
                   const std::int64_t elapsed = clock.Now() - duel->beganAt;
                   if (elapsed > std::chrono::milliseconds(kLongestDuel).count())
                       throw Refusal(409, Code::kServerKeeps, "The ticket has lapsed");
                   const auto sowings = static_cast<std::int64_t>(Sowings(record));
                   // At the default 400 ms, a record of 30 sowings is refused until 12,000 ms
                   // after its ticket.
                   if (elapsed < sowings * leastSowing.count()) {
                       throw Refusal(422, Code::kInvalidRequest,
                                     "The record could not have been played in the time since its ticket");
                   }
                   bool won = false;
                   try {
                       won = ReplayBotDuel(record);
                   } catch (const ImpossibleDuel& impossible) {
                       Engine::Log::Warning("Refused a bot duel's record: " + std::string(impossible.what()));
                       throw Refusal(422, Code::kInvalidRequest, impossible.what());
                   }
                   // Two results for one ticket may both get this far; the ledger settles the
                   // first and gives false for the second.
                   if (!ledger.Settle(record.ticket, won ? 0 : 1, record.pointRank))
                       throw Refusal(409, Code::kServerKeeps, "The ticket's result was taken already");
                   // The bot answers a rematch, which is a duel of its own.
                   ledger.Searches().Rematch(player, Searches::Clock::now());
                   return Reply::Json(BotDuels::ResultReply{.won = won}.Write());
               });
}

}  // namespace Server
