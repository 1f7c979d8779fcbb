// The player's online identity, as a script sets it up for the rank and name screens.

#include <ostream>

#include "drive/Command.h"
#include "drive/FakeIdentity.h"
#include "drive/Targets.h"
#include "economy/ranks/DuelRankManager.h"
#include "economy/ranks/RankChangeDisplay.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Node.h"
#include "engine/widgets/InputField.h"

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
    {"rank-change RANK AMOUNT", "Show the rank change of a game over the screen, as the game-over screen does",
     [](const Invocation& call) {
         const auto& original = Engine::Content().Load<Engine::Node>("templates/ranks/rank_change");
         const auto display = Engine::Instantiate(original, &NodeAt("Canvas/Popups"))->Find<RankChangeDisplay>();
         display->Display(call.arguments.at(0).Integer());
         display->ChangeRank(call.arguments.at(0).Integer(), call.arguments.at(1).Integer());
     }},
    {"enter PATH TEXT", "Replace the text of the input field at PATH, as typing it would",
     [](const Invocation& call) {
         const auto field = NodeAt(call.arguments.at(0).text).Find<Engine::InputField>();
         if (!field) {
             throw std::invalid_argument(call.arguments[0].text + " has no input field");
         }
         field->SetText(call.arguments.at(1).text);
     }},
};

}  // namespace
}  // namespace Drive
