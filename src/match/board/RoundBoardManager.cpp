/*
 * Runs a match as a series of rounds on one board. At the start of the game it begins to listen
 * for victories and sets the scores to zero. Each victory then adds to one score and either names
 * the winner of the game or, after a pause, recycles the board and starts the turns again.
 * `currentRound` and `roundHistory` grow only when the series goes on, so the deciding round is in
 * neither.
 */
#include "match/board/RoundBoardManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/reflection/Registry.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/RuleBoardManager.h"

using Engine::Ref;

namespace {
constexpr float kPauseBetweenRounds = 2.5f;
}

ULVARO_REGISTER(RoundBoardManager);

void RoundBoardManager::Describe(Engine::TypeBuilder<RoundBoardManager>& type) {
    type.Field("rounds", &RoundBoardManager::rounds, Engine::AtLeast{1})
        .Field("roundPrefix", &RoundBoardManager::roundPrefix, Redadaz::TranslateField{})
        .Field("lastRound", &RoundBoardManager::lastRound, Redadaz::TranslateField{})
        .Field("recycleExclusions", &RoundBoardManager::recycleExclusions);
}

void RoundBoardManager::WhenLoaded() {
    excludedTypes.clear();
    for (const std::string& name : recycleExclusions) {
        const Engine::Type* const type = Engine::Registry::Find(name);
        // A misspelt name stops the load here; otherwise it would show only between rounds, when
        // something that should last is recycled.
        if (type == nullptr) {
            throw std::invalid_argument("recycleExclusions names no class: " + name);
        }
        excludedTypes.emplace_back(*type->id);
    }
}

void RoundBoardManager::WhenStarted() {
    board = GetNode().FindAbove<Board>();
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::RoundBased);
}

void RoundBoardManager::OnGameModeStart(GameMode& /*gameMode*/) {
    board->ruleManager->GetRule<VictoryRule>()->AddVictoryListener(this);
    playerRoundScores.clear();
    for (const Ref<Player>& player : board->players) {
        playerRoundScores.push_back({player});
    }
}

void RoundBoardManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    // Drops a pending `StartNextRound`, which would otherwise recycle the board after the game is
    // over.
    StopAllRoutines();
    board->ruleManager->GetRule<VictoryRule>()->RemoveVictoryListener(this);
    board->turnManager->firstPlayer = board->GetPlayerControlledPlayer();
}

void RoundBoardManager::OnVictory(Player& player, VictoryRule::VictoryType /*victoryType*/) {
    // The scores were filled in the order of `board->players`, so the player's index on the board
    // is also the index here.
    const int score = ++playerRoundScores.at(board->IndexOf(player)).roundScore;
    PlayerRoundWonListeners.Trigger(&PlayerRoundWonListener::OnPlayerRoundWon, player, score);
    // Integer division makes this a strict majority: with 3 rounds, 3 / 2 is 1 and the second win
    // decides; with 5, the third does.
    if (score > rounds / 2) {
        board->gameMode->SetWinner(player);
        return;
    }
    ++currentRound;
    // Count and history change before the listeners are called, so a listener can already ask for
    // the previous round's winner and text.
    roundHistory.emplace_back(player);
    board->turnManager->firstPlayer = board->GetNextPlayer(board->turnManager->firstPlayer);
    ProceedToRoundListeners.Trigger(&ProceedToRoundListener::OnProceedToRound, currentRound);
    RunAfter(kPauseBetweenRounds, [this] { StartNextRound(); });
}

void RoundBoardManager::StartNextRound() {
    board->gameMode->RecycleGame(board->GetNode(), excludedTypes);
    board->turnManager->StartTurns();
}

int RoundBoardManager::GetPlayerRoundScore(const Player& player) const {
    const auto entry =
        std::ranges::find_if(playerRoundScores, [&](const PlayerRoundScore& each) { return each.player == &player; });
    return entry != playerRoundScores.end() ? entry->roundScore : 0;
}

std::string RoundBoardManager::GetRoundText(int round) const {
    // With 3 rounds, round 2 gives the prefix joined with "2", and round 3 gives `lastRound`
    // alone.
    return round == rounds ? lastRound : Redadaz::Combiner::Combine(roundPrefix, std::to_string(round));
}

void RoundBoardManager::OnRecycle() {
    StopAllRoutines();
    currentRound = 0;
    roundHistory.clear();
}
