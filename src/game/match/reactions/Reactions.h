#pragma once

#include "game/match/reactions/Reaction.h"
#include "match/board/VictoryRule.h"

/// The opponent has come from behind to lead, has gained much at once, or has won.
class ConfidentReaction : public Reaction, public VictoryRule::VictorFoundListener {
public:
    static void Describe(Engine::TypeBuilder<ConfidentReaction>& type);

    void Initialize() override;
    void PlayerTurnChanged(Player& player) override;
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;

private:
    int gainThreshold = 5;
    /// At the last change of turn, which may have been in the last game.
    int opponentLead = 0;
};

/// The opponent has fallen behind, or has lost much ground at once.
class AngerReaction : public Reaction {
public:
    static void Describe(Engine::TypeBuilder<AngerReaction>& type);

    void PlayerTurnChanged(Player& player) override;

private:
    int lossThreshold = 5;
    int opponentLead = 0;
};

/// At some of the opponent's turns.
class ThinkingReaction : public Reaction {
public:
    static void Describe(Engine::TypeBuilder<ThinkingReaction>& type);

    void PlayerTurnChanged(Player& player) override;
};
