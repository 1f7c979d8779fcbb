// What a harness that runs two games against each other reads from a script.

#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "drive/Command.h"
#include "drive/Table.h"
#include "engine/base/Tracked.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/modes/GameModeManager.h"
#include "game/engine/turns/TurnBoardManager.h"
#include "profile/player/Profile.h"

namespace Drive {
namespace {

/// Writes a line at every turn start: the turn's number, the human's pits and store, the opponent's, and who moves;
/// and one at the end of each game with its winner.
class TurnRecorder final : public Engine::Tracked,
                           public TurnBoardManager::TurnListener,
                           public GameModeManager::GameModeListener {
public:
    explicit TurnRecorder(const std::string& path) : file(path, std::ios::trunc) {
        if (!file)
            throw std::runtime_error("Cannot write the turns to " + path);
    }

    void OnTurn(Player& player) override {
        const Board& board = Table::GetBoard();
        file << "turn " << board.turnManager->GetNumberOfTurns();
        const auto counts = Table::ReadCounts();
        for (std::size_t index = 0; index < counts.size(); ++index) {
            // Each row is six pits and a store.
            file << (index % 7 == 0 ? " |" : "") << ' ' << counts[index];
        }
        file << " | " << (player.IsPlayerControlled() ? "human" : "opponent") << std::endl;
    }
    void OnGameModeStart(GameMode& /*gameMode*/) override { file << "start" << std::endl; }
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& results) override {
        const bool won = results.winner.profile && results.winner.profile->IsLocalPlayer();
        file << "end " << (won ? "human" : "opponent") << " after " << results.numberOfTurns << " turns" << std::endl;
    }

private:
    std::ofstream file;
};

std::unique_ptr<TurnRecorder> recorder;

const CommandSet kCommands{
    {"say TEXT...", "Print the words as one line, as a marker for whoever reads the output",
     [](const Invocation& call) {
         std::string line;
         for (const Word& word : call.arguments)
             line += (line.empty() ? "" : " ") + word.text;
         call.output << line << std::endl;
     }},
    {"record-turns FILE",
     "From now on write a line to the file at every turn start, with both rows and stores, the human's first, and "
     "whose turn it is, and one at every game's start and end",
     [](const Invocation& call) {
         if (recorder) {
             Table::GetBoard().turnManager->RemoveTurnListener(recorder.get());
             GameModeManager::Instance()->RemoveGameModeListener(recorder.get());
         }
         recorder = std::make_unique<TurnRecorder>(call.arguments[0].text);
         Table::GetBoard().turnManager->AddTurnListener(recorder.get());
         GameModeManager::Instance()->AddGameModeListener(recorder.get());
     }},
};

}  // namespace
}  // namespace Drive
