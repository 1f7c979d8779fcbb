// Sets up duels and plays them.

#include <ostream>
#include <sstream>

#include "drive/Command.h"
#include "drive/Table.h"
#include "engine/content/ContentLibrary.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"
#include "game/engine/modes/GameModeManager.h"
#include "game/powerups/Powerup.h"
#include "profile/player/Profile.h"

namespace Drive {
namespace {

/// From names under templates/, such as "powerups/bomb,stones/glass".
Loadout LoadoutNamed(const std::string& names) {
    Loadout loadout{.balls = {}, .powerups = {}};
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        const auto& item = Engine::Content().Load<Engine::Node>("templates/" + name);
        if (const auto powerup = item.Find<Powerup>()) {
            loadout.powerups.push_back(powerup);
        } else {
            loadout.balls.emplace_back(*item.Find<Ball>());
        }
    }
    return loadout;
}

void StartDuel(const Invocation& call) {
    Table::Setup setup;
    std::size_t next = 0;
    const auto number = [&] { return call.arguments.at(next++).Integer(); };
    while (next < call.arguments.size()) {
        if (const std::string& word = call.arguments[next].text; word == "skill") {
            ++next;
            setup.skill = number();
        } else if (word == "tags") {
            ++next;
            setup.tags = static_cast<GameTag>(number());
        } else if (word == "mine" || word == "theirs") {
            (word == "mine" ? setup.mine : setup.theirs) = LoadoutNamed(call.arguments.at(next + 1).text);
            next += 2;
        } else {
            std::ranges::generate(setup.counts.emplace(), number);
        }
    }
    Table(call.driver).StartDuel(setup);
}

void Pit(const Invocation& call) {
    Table(call.driver).PlayPit(call.arguments[0].Integer());
}

void UsePowerup(const Invocation& call) {
    const Slot& first = *Table::GetBoard().GetPlayerControlledPlayer()->slots.front();
    Table(call.driver).UsePowerup(call.arguments[0].Integer(), *first.GetSlotAfter(call.arguments[1].Integer()));
}

void PrintBoard(const Invocation& call) {
    call.output << "board";
    for (const int count : Table::ReadCounts()) {
        call.output << ' ' << count;
    }
    const bool isMine = Table::GetBoard().GetPlayerControlledPlayer()->HasCurrentTurn();
    call.output << (Table::IsOver() ? " over\n" : (isMine ? " me\n" : " opponent\n"));
}

void Autoplay(const Invocation& call) {
    if (Table::IsOver()) {
        throw std::runtime_error("no game is running");
    }
    Table(call.driver).Autoplay(call.arguments.empty() ? Table::kDefaultSkill : call.arguments[0].Integer());
    const GameResults& results = GameModeManager::Instance()->gameHistory.back();
    call.output << (results.winner.profile->IsLocalPlayer() ? "won " : "lost ") << results.winner.score << " to "
                << results.losers.at(0).score << '\n';
}

const CommandSet kCommands{
    {"duel [SETTING...]",
     "Start a duel: 14 counts, 'skill N', 'tags N', and loadouts as 'mine' or 'theirs' powerups/bomb,stones/glass",
     StartDuel},
    {"pit N", "Sow the human's pit N, 0 to 5, and wait for the next turn", Pit},
    {"powerup ENTRY PIT", "Use an entry of the bar on a pit, 0 to 5 or the opponent's 7 to 12", UsePowerup},
    {"board", "Print the counts, the human's first, and whose turn it is", PrintBoard},
    {"autoplay [SKILL]", "Play the human's side to the end of the game", Autoplay},
};

}  // namespace
}  // namespace Drive
