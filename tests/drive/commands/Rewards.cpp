// Stars and boxes.

#include <ostream>

#include "drive/Command.h"
#include "drive/Table.h"
#include "economy/boxes/GachaBoxBarDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "match/board/Board.h"
#include "match/board/PointRankBoardManager.h"

namespace Drive {
namespace {

GachaBox& BoxNamed(const std::string& name) {
    // Takes the last part of the content's name: "wood" loads "data/boxes/wood".
    return Engine::Content().Load<GachaBox>("data/boxes/" + name);
}

const CommandSet kRewardsCommands{
    {"stars AMOUNT", "Adds stars to the star bar",
     [](const Invocation& call) {
         // The stars are added first, and then the bar is told to skip their absorption, so the
         // next command need not wait for it.
         GachaManager::Instance()->AddStars(call.arguments[0].Integer());
         Engine::FindInScene<GachaBoxBarDisplay>()->SkipStarAbsorption();
     }},
    {"box NAME", "Starts the opening of a box (wood, boss)",
     [](const Invocation& call) { GachaManager::Instance()->OpenBox(BoxNamed(call.arguments[0].text), {}); }},
    {"points", "Prints the rank points of the game, and their rank",
     [](const Invocation& call) {
         // Read from the board on the table, so the points are those of the current game.
         const PointRankBoardManager& points = *Table::GetBoard().pointRankBoardManager;
         // The rank is an enumeration, printed as its number.
         call.output << points.RankAmount() << ' ' << static_cast<int>(points.GetRank()) << '\n';
     }},
};

}  // namespace
}  // namespace Drive
