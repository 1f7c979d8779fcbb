// Sets up duels and plays them.

#include <ostream>
#include <sstream>

#include "drive/Command.h"
#include "drive/Table.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "game/match/hud/powerups/PowerupDisplayManager.h"
#include "match/board/Board.h"
#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/board/Powerup.h"
#include "match/board/Profile.h"
#include "match/board/Slot.h"

namespace Drive {
namespace {

// Slots are numbered around the board from the human's first pit: 0 to 5 are the human's pits, 6
// the human's store, 7 to 12 the opponent's pits and 13 the opponent's store.
constexpr int kLastPit = 5;
constexpr int kFirstOpponentPit = 7;
constexpr int kLastOpponentPit = 12;

/// The number of the word, which must lie between `lowest` and `highest`.
int IntegerIn(const Word& word, int lowest, int highest, std::string_view what) {
    const int number = word.Integer();
    // Both bounds are inclusive.
    if (number < lowest || number > highest) {
        throw std::invalid_argument(Engine::Format("{} must be {} to {}, not {}", what, lowest, highest, number));
    }
    return number;
}

/// From names under templates/, such as "powerups/bomb,stones/glass".
Loadout LoadoutNamed(const std::string& names) {
    // Both lists start empty, so the loadout holds just what is named; an empty text gives an
    // empty loadout.
    Loadout loadout{.balls = {}, .powerups = {}};
    std::istringstream list(names);
    // Splits at commas only. A space after a comma would become part of the path.
    for (std::string name; std::getline(list, name, ',');) {
        const auto& item = Engine::Content().Load<Engine::Node>("templates/" + name);
        if (const auto powerup = item.Find<Powerup>()) {
            loadout.powerups.push_back(powerup);
        } else {
            // Whatever is not a powerup must carry a Ball, since the result of Find is
            // dereferenced here.
            loadout.balls.emplace_back(*item.Find<Ball>());
        }
    }
    return loadout;
}

void StartDuel(const Invocation& call) {
    Table::Setup setup;
    // Index of the next unread word. Each branch below moves it past all that it reads: for "skill
    // 3 tags 5" it goes from 0 to 2 to 4.
    std::size_t next = 0;
    // The word after a setting's name.
    const auto valueOf = [&](const std::string& name) -> const Word& {
        // Steps from the name to its value, and the return below steps past the value.
        if (++next >= call.arguments.size()) {
            throw std::invalid_argument("'" + name + "' needs a value after it");
        }
        return call.arguments[next++];
    };
    while (next < call.arguments.size()) {
        if (const std::string& word = call.arguments[next].text; word == "skill") {
            setup.skill = valueOf(word).Integer();
        } else if (word == "tags") {
            setup.tags = static_cast<GameTag>(valueOf(word).Integer());
        } else if (word == "mine" || word == "theirs") {
            (word == "mine" ? setup.mine : setup.theirs) = LoadoutNamed(valueOf(word).text);
        } else if (call.arguments.size() - next < std::tuple_size_v<Table::Counts>) {
            // Any word that is no setting's name is taken for the first count, so a misspelled
            // setting near the end of the command is reported here too.
            throw std::invalid_argument(Engine::Format("the board needs {} counts, and only {} follow",
                                                       std::tuple_size_v<Table::Counts>, call.arguments.size() - next));
        } else {
            // Creates the counts only when they are given, and fills them in the order written.
            // Further settings may follow them.
            std::ranges::generate(setup.counts.emplace(), [&] { return call.arguments[next++].Integer(); });
        }
    }
    // The duel starts only after every word has been read, so a faulty command leaves the running
    // game as it was.
    Table(call.driver).StartDuel(setup);
}

void Pit(const Invocation& call) {
    Table(call.driver).PlayPit(IntegerIn(call.arguments[0], 0, kLastPit, "a pit"));
}

void UsePowerup(const Invocation& call) {
    // Pits are counted from the human's first slot, so 7 to 12 lead on to the opponent's side.
    const Slot& first = *Table::GetBoard().GetPlayerControlledPlayer()->slots.front();
    const int pit = IntegerIn(call.arguments[1], 0, kLastOpponentPit, "a pit");
    // Within the range checked above, this leaves out just 6, the human's store; 13 is already
    // beyond the range.
    if (pit > kLastPit && pit < kFirstOpponentPit) {
        throw std::invalid_argument(Engine::Format("a pit must be 0 to {} or {} to {}, not a store", kLastPit,
                                                   kFirstOpponentPit, kLastOpponentPit));
    }
    const int entryCount = static_cast<int>(Engine::FindInScene<PowerupDisplayManager>()->Entries().size());
    // With an empty bar the highest entry is -1, so every number is refused.
    const int entry = IntegerIn(call.arguments[0], 0, entryCount - 1, "an entry of the bar");
    Table(call.driver).UsePowerup(entry, *first.GetSlotAfter(pit));
}

void PrintBoard(const Invocation& call) {
    call.output << "board";
    for (const int count : Table::ReadCounts()) {
        call.output << ' ' << count;
    }
    const bool isMine = Table::GetBoard().GetPlayerControlledPlayer()->HasCurrentTurn();
    // The end of the game is tested first, because whose turn it is no longer matters then.
    call.output << (Table::IsOver() ? " over\n" : (isMine ? " me\n" : " opponent\n"));
}

void Autoplay(const Invocation& call) {
    if (Table::IsOver()) {
        throw std::runtime_error("no game is running");
    }
    Table(call.driver).Autoplay(call.arguments.empty() ? Table::kDefaultSkill : call.arguments[0].Integer());
    // Autoplay has played the game to its end, so the newest entry of the history is this game's.
    const GameResults& results = GameModeManager::Instance()->gameHistory.back();
    if (results.isNoContest) {
        const Table::Counts counts = Table::ReadCounts();
        // A game without a result has no winner to read scores from, so the two stores are
        // printed: slot 6, the human's, then slot 13, the opponent's.
        call.output << "no contest " << counts[kPitsPerSide] << " to " << counts[2 * kPitsPerSide + 1] << '\n';
        return;
    }
    // The winner's score comes first whoever won: "lost 40 to 32" means that the opponent had 40.
    call.output << (results.winner.profile->IsLocalPlayer() ? "won " : "lost ") << results.winner.score << " to "
                << results.losers.at(0).score << '\n';
}

const CommandSet kMatchCommands{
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
