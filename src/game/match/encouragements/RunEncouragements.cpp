/*
 * Pays the human for what a whole run of turns added up to. Each class takes a baseline or clears
 * a count in its turn-start hook, and the turn-end hook compares the result with a threshold
 * before it calls Award. The start hook must run first, or the result would still hold figures
 * from an earlier run.
 */
#include "game/match/encouragements/RunEncouragements.h"

#include "engine/reflection/Reflect.h"
#include "match/ai/MindRanker.h"
#include "match/board/Player.h"

ULVARO_REGISTER(PillageEncouragement);
ULVARO_REGISTER(BrilliantMoveEncouragement);
ULVARO_REGISTER(SquanderEncouragement);
ULVARO_REGISTER(TableHoggingEncouragement);

void PillageEncouragement::Describe(Engine::TypeBuilder<PillageEncouragement>& type) {
    type.Base<CheckPlayerEncouragement>()
        .Field("rewardPerball", &PillageEncouragement::rewardPerball)
        .Field("scoreThreshold", &PillageEncouragement::scoreThreshold);
}

void PillageEncouragement::OnCheckingPlayerTurnStart(Player& player) {
    previousScore = player.GetScore();
}

void PillageEncouragement::OnCheckingPlayerTurnEnd(Player& player) {
    // The threshold itself counts: from 12 to 23 the gain is 11, which passes the default of 10,
    // while a gain of 9 earns nothing.
    if (const int gain = player.GetScore() - previousScore; gain >= scoreThreshold) {
        Award(CommentTimes(gain), gain, scoreThreshold, rewardPerball);
    }
}

void BrilliantMoveEncouragement::Describe(Engine::TypeBuilder<BrilliantMoveEncouragement>& type) {
    type.Base<CheckPlayerEncouragement>()
        .Field("perBall", &BrilliantMoveEncouragement::perBall)
        .Field("scoreThreshold", &BrilliantMoveEncouragement::scoreThreshold)
        .Method("AnnounceBrilliantMove", &BrilliantMoveEncouragement::AnnounceBrilliantMove,
                Zekko::TestHookAttribute{"Show Encouragement"});
}

void BrilliantMoveEncouragement::OnCheckingPlayerTurnStart(Player& player) {
    scoreAtBeginning = player.GetScore();
}

void BrilliantMoveEncouragement::OnCheckingPlayerTurnEnd(Player& player) {
    // The cast gives null for a ranker of another kind, so the null test below must stay ahead of
    // WasLastMoveBest.
    const auto* ranker = dynamic_cast<const MindRanker*>(player.ranker.get());
    const int gain = player.GetScore() - scoreAtBeginning;
    // Only the last move has to be the best one, though the gain covers the whole run. The
    // comparison is strict: at the default threshold of 0, a run without gain earns nothing.
    if (ranker != nullptr && ranker->WasLastMoveBest() && gain > scoreThreshold) {
        AnnounceBrilliantMove(gain);
    }
}

void SquanderEncouragement::Describe(Engine::TypeBuilder<SquanderEncouragement>& type) {
    type.Base<CheckPlayerEncouragement>()
        .Field("perBallSquandered", &SquanderEncouragement::perBallSquandered)
        .Field("squanderThreshold", &SquanderEncouragement::squanderThreshold);
}

void SquanderEncouragement::OnCheckingPlayerTurnStart(Player& player) {
    player.GetStore()->AddCostListener(this);
    squandered = 0;
}

void SquanderEncouragement::OnCheckingPlayerTurnEnd(Player& /*player*/) {
    // At the default threshold of 5, a total of 5 pays and 4 does not.
    if (squandered >= squanderThreshold) {
        Award(CommentTimes(squandered), squandered, squanderThreshold, perBallSquandered);
    }
}

void TableHoggingEncouragement::Describe(Engine::TypeBuilder<TableHoggingEncouragement>& type) {
    type.Base<CheckPlayerEncouragement>()
        .Field("perTurn", &TableHoggingEncouragement::perTurn)
        .Field("turnThreshold", &TableHoggingEncouragement::turnThreshold);
}

void TableHoggingEncouragement::OnCheckingPlayerTurnEnd(Player& /*player*/) {
    // With turnThreshold set to 3, a count of 3 pays and 2 does not.
    if (turns >= turnThreshold) {
        Award(CommentTimes(turns), turns, turnThreshold, perTurn);
    }
}
