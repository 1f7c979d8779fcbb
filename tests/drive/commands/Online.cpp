// What runs of two games against each other need: markers for whoever watches the output, a record of every turn to
// compare with the other game's, a turn left to run out, and the ids that an opponent of a test's own sends.

#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "drive/Command.h"
#include "drive/Table.h"
#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/TurnBoardManager.h"
#include "profile/persistence/SceneObjectEncoder.h"

namespace Drive {
namespace {

constexpr float kLongestTurn = 300;

/// Writes a line at every turn start: the game's number, the turn's, the human's pits and store, the opponent's, and
/// whose turn it is. The other game of a duel writes the same lines with the two sides swapped.
class TurnRecorder final : public Engine::Tracked,
                           public GameModeManager::GameModeListener,
                           public TurnBoardManager::TurnListener {
public:
    void Open(const std::string& path) {
        file = std::make_unique<std::ofstream>(path, std::ios::trunc);
        if (!*file)
            throw std::runtime_error("cannot write " + path);
        GameModeManager::Instance()->RemoveGameModeListener(this);
        GameModeManager::Instance()->AddGameModeListener(this);
        if (GameModeManager::Instance()->IsInGame())
            OnGameModeStart(*GameModeManager::Instance()->currentGameMode);
    }

    void OnGameModeStart(GameMode& /*gameMode*/) override {
        ++game;
        Table::GetBoard().turnManager->AddTurnListener(this);
    }
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {
        if (file)
            *file << game << " over\n" << std::flush;
    }
    void OnTurn(Player& player) override {
        if (!file)
            return;
        const TurnBoardManager& turns = *Table::GetBoard().turnManager;
        *file << game << ' ' << turns.GetNumberOfTurns();
        for (const int count : Table::ReadCounts())
            *file << ' ' << count;
        *file << (player.IsPlayerControlled() ? " me\n" : " opponent\n") << std::flush;
    }

private:
    std::unique_ptr<std::ofstream> file;
    int game = 0;
};

void Say(const Invocation& call) {
    std::string text;
    for (const Word& word : call.arguments)
        text += (text.empty() ? "" : " ") + word.text;
    call.output << "said " << text << std::endl;
}

void RecordTurns(const Invocation& call) {
    Engine::Shared<TurnRecorder>().Open(call.arguments[0].text);
}

void IdleTurn(const Invocation& call) {
    call.driver.RunUntil([] { return Table::IsOver() || Table::MayHumanMove(); }, "the human's turn", kLongestTurn);
    const TurnBoardManager& turns = *Table::GetBoard().turnManager;
    const int turn = turns.GetNumberOfTurns();
    call.driver.RunUntil([&] { return Table::IsOver() || turns.GetNumberOfTurns() != turn; },
                         "the end of the idle turn", kLongestTurn);
}

void PowerupIds(const Invocation& call) {
    call.output << "powerups";
    for (const auto& powerup : Table::GetBoard().powerupManager->powerups)
        call.output << ' ' << SceneObjectEncoder::GetId(powerup);
    call.output << std::endl;
}

void UntilGame(const Invocation& call) {
    call.driver.RunUntil([] { return !Table::IsOver() && Table::GetDuel().inGame; }, "a game", kLongestTurn);
}

const CommandSet kOnlineCommands{
    {"say TEXT...", "Print \"said TEXT\", a marker for whoever reads the output", Say},
    {"record-turns FILE",
     "From now on write a line at every turn start: the game, the turn, the 14 counts with the human's first, and "
     "whose turn it is (me or opponent)",
     RecordTurns},
    {"idle-turn", "Wait for the human's turn, and let it pass without a move", IdleTurn},
    {"until-game", "Wait until a game runs, as one that the other side must agree to start", UntilGame},
    {"powerup-ids", "Print the ids that the powerups of the board's catalogue travel by", PowerupIds},
};

}  // namespace
}  // namespace Drive
