#pragma once

#include "foundation/core/Testable.h"
#include "game/match/encouragements/Encouragement.h"
#include "match/board/Slot.h"

// The encouragements that judge a whole run of the human's turns, when the opponent's turn begins.

/// For bringing many stones home.
class PillageEncouragement : public CheckPlayerEncouragement {
public:
    static void Describe(Engine::TypeBuilder<PillageEncouragement>& type);

private:
    void OnCheckingPlayerTurnStart(Player& player) override;
    void OnCheckingPlayerTurnEnd(Player& player) override;

    Mercantile::CurrencyAmount rewardPerball;
    int scoreThreshold = 10;
    int previousScore = 0;
};

/// For a large gain that was also the best the search could find. It needs a side that is ranked by a `MindRanker`.
class BrilliantMoveEncouragement : public CheckPlayerEncouragement, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<BrilliantMoveEncouragement>& type);

private:
    void OnCheckingPlayerTurnStart(Player& player) override;
    void OnCheckingPlayerTurnEnd(Player& player) override;
    void AnnounceBrilliantMove(int gain) { Award(comment, gain, scoreThreshold, perBall); }

    Mercantile::CurrencyAmount perBall;
    int scoreThreshold = 0;
    int scoreAtBeginning = 0;
};

/// For paying many stones for powerups.
class SquanderEncouragement : public CheckPlayerEncouragement, public Store::CostListener {
public:
    static void Describe(Engine::TypeBuilder<SquanderEncouragement>& type);

private:
    void OnCheckingPlayerTurnStart(Player& player) override;
    void OnCost(int numberOfBalls) override { squandered += numberOfBalls; }
    void OnCheckingPlayerTurnEnd(Player& player) override;

    Mercantile::CurrencyAmount perBallSquandered;
    int squanderThreshold = 5;
    int squandered = 0;
};

/// For a chain of free turns.
class TableHoggingEncouragement : public CheckPlayerEncouragement {
public:
    static void Describe(Engine::TypeBuilder<TableHoggingEncouragement>& type);

private:
    void OnCheckingPlayerTurnStart(Player& /*player*/) override { turns = 0; }
    void OnCheckingPlayerTurn(Player& /*player*/) override { ++turns; }
    void OnCheckingPlayerTurnEnd(Player& player) override;

    Mercantile::CurrencyAmount perTurn;
    int turnThreshold = 0;
    int turns = 0;
};
