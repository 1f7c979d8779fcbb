#pragma once

#include "match/board/Rule.h"

/// A group of rules that hears the game through one relay rule. It lies below the board but not below the rule manager,
/// or its rules would hear everything twice.
class RuleSet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RuleSet>& type);

    virtual void NotifyMoveMade(Move& move) { rules.Notify(&Rule::MoveMade, move); }
    virtual void NotifyMoveCompleted(const MoveResults& results) { rules.Notify(&Rule::MoveCompleted, results); }
    virtual void NotifyTurnStarted(Player& player) { rules.Notify(&Rule::TurnStarted, player); }
    virtual void NotifyPlayerTurnChanged(Player& player) { rules.Notify(&Rule::PlayerTurnChanged, player); }
    virtual void NotifyPowerupUsed(Powerup& powerup) { rules.Notify(&Rule::PowerupUsed, powerup); }
    virtual void NotifyPowerupUseCompleted(Powerup& powerup) { rules.Notify(&Rule::PowerupUseCompleted, powerup); }

    RuleList rules;
    Engine::Ref<Board> board;

protected:
    void WhenLoaded() override;
};

/// The rule that passes every event on to a set.
class RuleSetNotifyRule : public Rule {
public:
    static void Describe(Engine::TypeBuilder<RuleSetNotifyRule>& type);

    void MoveMade(Move& move) override { ruleSet->NotifyMoveMade(move); }
    void MoveCompleted(const MoveResults& results) override { ruleSet->NotifyMoveCompleted(results); }
    void TurnStarted(Player& player) override { ruleSet->NotifyTurnStarted(player); }
    void PlayerTurnChanged(Player& player) override { ruleSet->NotifyPlayerTurnChanged(player); }
    void PowerupUsed(Powerup& powerup) override { ruleSet->NotifyPowerupUsed(powerup); }
    void PowerupUseCompleted(Powerup& powerup) override { ruleSet->NotifyPowerupUseCompleted(powerup); }

    Engine::Ref<RuleSet> ruleSet;
};
