// The player's online identity, as a script sets it up for the rank and name screens.

#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "drive/Command.h"
#include "drive/Targets.h"
#include "economy/prizes/Prize.h"
#include "economy/ranks/DuelRankManager.h"
#include "economy/ranks/DuelRankPrizeManager.h"
#include "economy/ranks/RankChangeDisplay.h"
#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/JsonValue.h"
#include "engine/widgets/InputField.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameModeManager.h"
#include "match/board/Profile.h"
#include "match/modes/GameResults.h"
#include "online/multiplayer/DuelPrizeManager.h"
#include "support/FakeIdentity.h"

namespace Drive {
namespace {

/// The coins among the prizes that a manager paid for the game.
template <class Manager>
double CoinsPaid(const std::string& gameId) {
    // Includes inactive nodes, so a manager that is switched off is still found. With none in the
    // scene the loop below runs over an empty list and the sum is 0.
    const auto manager = Engine::FindInScene<Manager>(Engine::Include::Inactive);
    double coins = 0;
    for (const auto& prize : manager ? manager->GetClaimedPrizes(gameId) : Prize::List{}) {
        // The order of the tests matters: the prize must be there and be a currency before its
        // currency is looked at, and that must be set before its name is read.
        if (prize && prize->type == Prize::Type::Currency && prize->currency.currency &&
            prize->currency.currency->ContentName().ends_with("/coin"))
            coins += prize->currency.value;
    }
    return coins;
}

/// The coins that the announcer's encouragements paid so far, as the game reported them to its analytics.
double EncouragementCoins() {
    // Reporting may still be under way in a task, so the file is read only once the tasks have
    // finished.
    Engine::WaitForTasks();
    std::ifstream file(Engine::Shared<Engine::Device>().dataFolder + "/analytics/database.jsonl");
    double coins = 0;
    // A file that does not exist ends the loop at once, and the sum stays 0.
    for (std::string line; std::getline(file, line);) {
        const Engine::JsonValue record = Engine::JsonValue::Parse(line);
        const Engine::JsonValue* name = record.Find("name");
        // Lines of other events, and those without a list of parameters, are passed over below.
        const Engine::JsonValue* params = record.Find("params");
        if (name == nullptr || name->AsText() != "earn" || params == nullptr || !params->IsArray())
            continue;
        // Turns the list of name and value pairs into a lookup. A missing key reads as an empty
        // text and so fails the comparison; if a name comes twice, the later value counts.
        std::map<std::string, std::string> values;
        for (const Engine::JsonValue& param : params->AsArray()) {
            if (param.Find("name") != nullptr && param.Find("value") != nullptr)
                values[param.Find("name")->AsText()] = param.Find("value")->AsText();
        }
        // Amounts are recorded as text. Two matching records with "20" and "30" give 50; records
        // of another provider or currency add nothing.
        if (values["Provider Type"] == "Encouragement" && values["Earned Currency"] == "coin")
            coins += std::stod(values["Earned Amount"]);
    }
    return coins;
}

const CommandSet kRanksCommands{
    {"online-identity RANK [BEST]",
     "Stand in for a confirmed online identity with this duel rank, until the next restart",
     [](const Invocation& call) {
         auto server = std::make_shared<ServerSide>();
         server->rank = call.arguments.at(0).Integer();
         // Without BEST the highest rank equals the present one: "12" gives 12 and 12, "12 20"
         // gives 12 and 20.
         server->maxRank = call.arguments.size() > 1 ? call.arguments[1].Integer() : server->rank;
         FakeIdentity::ProvideFor(server);
     }},
    {"duel-rank", "Print the rank, the tier and the sub-rank that the rank screens show",
     [](const Invocation& call) {
         const auto manager = DuelRankManager::Find();
         // The tier and sub-rank are asked of the manager, not worked out from the rank here, so
         // the output follows the game's own rules.
         const DuelSubRank shown = manager->GetDuelSubRank();
         call.output << manager->Rank() << ' ' << shown.duelRank->rankName << ' ' << shown.subRank->subRankName << '\n';
     }},
    {"duel-result",
     "Print the last game: its id, won or lost, the rank at its start, its change and the rank after it, and the coins "
     "that the duel and the rank-up prizes paid for it; then the coins that encouragements paid in all games so far",
     [](const Invocation& call) {
         const auto& history = GameModeManager::Instance()->gameHistory;
         if (history.empty())
             throw std::runtime_error("no game has ended");
         // Games are added at the end of the history, so the last entry is the latest one.
         const GameResults& last = history.back();
         const auto ranks = DuelRankManager::Find();
         // The duel's prizes are ready for either side, and paid to a winner alone.
         const bool won = last.winner.profile && last.winner.profile->IsLocalPlayer();
         // The id and the winner come from the game's results, the three rank numbers from the
         // rank manager. A win from 12 to 13 with 50 coins for the duel, none for the rank and 20
         // for encouragement ends in "won 12 1 13 50 0 20". The two prize sums belong to this
         // game's id, while the last number covers the whole analytics file.
         call.output << "game " << last.gameId << (won ? " won " : " lost ") << ranks->heldRank << ' '
                     << ranks->rankChange << ' ' << ranks->newRank << ' '
                     << (won ? CoinsPaid<DuelPrizeManager>(last.gameId) : 0) << ' '
                     << CoinsPaid<DuelRankPrizeManager>(last.gameId) << ' ' << EncouragementCoins() << '\n';
     }},
    {"rank-change RANK AMOUNT", "Show the rank change of a game over the screen, as the game-over screen does",
     [](const Invocation& call) {
         // The loaded node serves as a template: a copy of it goes under the popups, and the
         // display is looked up in that copy.
         const auto& original = Engine::Content().Load<Engine::Node>("templates/ranks/rank_change");
         const auto display = Engine::Instantiate(original, &NodeAt("Canvas/Popups"))->Find<RankChangeDisplay>();
         // The starting rank has to be on display before the change is played from it.
         // "rank-change 12 -1" shows 12 first and then passes 12 and -1 on.
         display->Display(call.arguments.at(0).Integer());
         display->ChangeRank(call.arguments.at(0).Integer(), call.arguments.at(1).Integer());
     }},
    {"enter PATH TEXT", "Replace the text of the input field at PATH, as typing it would",
     [](const Invocation& call) {
         const auto field = NodeAt(call.arguments.at(0).text).Find<Engine::InputField>();
         // The path may lead to a node that exists but takes no text, and then the message names
         // that path.
         if (!field) {
             throw std::invalid_argument(call.arguments[0].text + " has no input field");
         }
         field->SetText(call.arguments.at(1).text);
     }},
};

}  // namespace
}  // namespace Drive
