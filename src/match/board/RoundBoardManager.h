#pragma once

#include <typeindex>

#include "match/board/GameModeManager.h"
#include "match/board/VictoryRule.h"

/// Plays a round-based game as a series: each victory on the board wins a round, the sides take turns to open, and the
/// first to win more than half of the planned rounds wins the game.
class RoundBoardManager : public Engine::Component,
                          public GameModeManager::GameModeListener,
                          public VictoryRule::VictoryListener,
                          public Recyclable {
public:
    struct PlayerRoundWonListener {
        virtual ~PlayerRoundWonListener() = default;
        virtual void OnPlayerRoundWon(Player& player, int roundScore) = 0;
    };

    struct ProceedToRoundListener {
        virtual ~ProceedToRoundListener() = default;
        virtual void OnProceedToRound(int round) = 0;
    };

    struct PlayerRoundScore {
        Engine::Ref<Player> player;
        int roundScore = 0;
    };

    static void Describe(Engine::TypeBuilder<RoundBoardManager>& type);

    void AddPlayerRoundWonListener(Engine::Ref<PlayerRoundWonListener> listener) {
        PlayerRoundWonListeners.Add(listener);
    }
    void RemovePlayerRoundWonListener(Engine::Ref<PlayerRoundWonListener> listener) {
        PlayerRoundWonListeners.Remove(listener);
    }
    void AddProceedToRoundListener(Engine::Ref<ProceedToRoundListener> listener) {
        ProceedToRoundListeners.Add(listener);
    }
    void RemoveProceedToRoundListener(Engine::Ref<ProceedToRoundListener> listener) {
        ProceedToRoundListeners.Remove(listener);
    }

    int GetPlayerRoundScore(const Player& player) const;
    /// At least one round must have finished.
    Player& GetPreviousRoundWinner() const { return *roundHistory.at(roundHistory.size() - 1); }
    /// Rounds count from 1.
    std::string GetRoundText(int round) const;
    std::string GetCurrentRoundText() const { return GetRoundText(currentRound + 1); }
    std::string GetPreviousRoundText() const { return GetRoundText(currentRound); }

    void OnRecycle() override;

    int rounds = 3;
    /// How many have finished without ending the game.
    int currentRound = 0;

private:
    void WhenLoaded() override;
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnVictory(Player& player, VictoryRule::VictoryType victoryType) override;
    void StartNextRound();

    Engine::Listeners<PlayerRoundWonListener> PlayerRoundWonListeners;
    Engine::Listeners<ProceedToRoundListener> ProceedToRoundListeners;
    std::vector<PlayerRoundScore> playerRoundScores;
    std::string roundPrefix;
    std::string lastRound;
    std::vector<Engine::Ref<Player>> roundHistory;
    Engine::Ref<Board> board;
    /// The classes of what belongs to the whole game, not to one round, and so is left alone between rounds.
    std::vector<std::string> recycleExclusions;
    std::vector<std::type_index> excludedTypes;
};
