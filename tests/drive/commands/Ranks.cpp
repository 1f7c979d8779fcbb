// The player's online identity, as a script sets it up for the rank screens.

#include <ostream>

#include "drive/Command.h"
#include "drive/FakeIdentity.h"
#include "economy/ranks/DuelRankManager.h"

namespace Drive {
namespace {

const CommandSet kCommands{
    {"online-identity RANK [BEST]",
     "Stand in for a confirmed online identity with this duel rank, until the next restart",
     [](const Invocation& call) {
         auto server = std::make_shared<ServerSide>();
         server->rank = call.arguments.at(0).Integer();
         server->maxRank = call.arguments.size() > 1 ? call.arguments[1].Integer() : server->rank;
         FakeIdentity::ProvideFor(server);
     }},
    {"duel-rank", "Print the rank, the tier and the sub-rank that the rank screens show",
     [](const Invocation& call) {
         const auto manager = DuelRankManager::Find();
         const DuelSubRank shown = manager->GetDuelSubRank();
         call.output << manager->Rank() << ' ' << shown.duelRank->rankName << ' ' << shown.subRank->subRankName << '\n';
     }},
};

}  // namespace
}  // namespace Drive
