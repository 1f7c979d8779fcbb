// Sets up duels and plays them.

#include <ostream>

#include "drive/Command.h"
#include "drive/Table.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/modes/GameModeManager.h"
#include "profile/player/Profile.h"

namespace Drive {
namespace {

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
        } else {
            std::ranges::generate(setup.counts.emplace(), number);
        }
    }
    Table(call.driver).StartDuel(setup);
}

void Pit(const Invocation& call) {
    Table(call.driver).PlayPit(call.arguments[0].Integer());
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
    {"duel [SETTING...]", "Start a duel: 14 counts, 'skill N' and 'tags N', each optional", StartDuel},
    {"pit N", "Sow the human's pit N, 0 to 5, and wait for the next turn", Pit},
    {"board", "Print the counts, the human's first, and whose turn it is", PrintBoard},
    {"autoplay [SKILL]", "Play the human's side to the end of the game", Autoplay},
};

}  // namespace
}  // namespace Drive
