#pragma once

#include "match/board/RoundBoardManager.h"

namespace Tamsel {
class Animatable;
}

/// A profile with a name of its own to show over its side.
struct NamedChallenger {
    virtual ~NamedChallenger() = default;
    virtual std::string ChallengerName() const = 0;
};

/// The name of the present round, on a popup book that shows only in round-based games.
class RoundsDisplay : public Engine::Component,
                      public GameModeManager::GameModeListener,
                      public RoundBoardManager::ProceedToRoundListener {
public:
    static void Describe(Engine::TypeBuilder<RoundsDisplay>& type);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {
        rounds->RemoveProceedToRoundListener(this);
    }
    void OnProceedToRound(int round) override;

    Engine::Ref<Engine::RichText> roundsText;
    Engine::Ref<RoundBoardManager> rounds;
};

/// One side's name and the rounds it has won.
class RoundsPlayerDisplay : public Engine::Component,
                            public GameModeManager::GameModeListener,
                            public RoundBoardManager::PlayerRoundWonListener {
public:
    static void Describe(Engine::TypeBuilder<RoundsPlayerDisplay>& type);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& /*gameMode*/) override { DisplayPlayer(); }
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
    void OnPlayerRoundWon(Player& winner, int roundScore) override;
    void DisplayPlayer() const;
    void DisplayRoundScore(int score) const;
    std::string GetChallengeName(Engine::Ref<Profile> profile) const;

    /// What the local player is called.
    std::string playerChallengeName;
    Engine::Ref<Player> player;
    Engine::Ref<Engine::RichText> playerName;
    Engine::Ref<Engine::RichText> playerRoundsScore;
    Engine::Ref<Tamsel::Animatable> playerRoundsScoreChanged;
};

/// The panel between two rounds: the winner's score goes up, and the next round is named.
class RoundOverDisplay : public Engine::Component,
                         public GameModeManager::GameModeListener,
                         public RoundBoardManager::ProceedToRoundListener {
public:
    static void Describe(Engine::TypeBuilder<RoundOverDisplay>& type);

private:
    void WhenEnabled() override { panel->SetActive(false); }
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnProceedToRound(int round) override;
    void DisplayRoundIncrement();

    Engine::Ref<Tamsel::Effect> effect;
    Engine::Ref<Tamsel::Animatable> roundAnimatable;
    Engine::Ref<Engine::RichText> roundText;
    Engine::Ref<Engine::RichText> nextRoundText;
    Engine::Ref<Engine::Node> panel;
    Engine::Ref<Tamsel::Page> roundChange;
    Engine::Ref<Tamsel::Animatable> playerRoundScore;
    Engine::Ref<Tamsel::Animatable> opponentRoundScore;
    Engine::Ref<Board> board;
};
