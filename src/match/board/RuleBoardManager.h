#pragma once

#include "match/board/Rule.h"
#include "match/board/TurnBoardManager.h"

/// Hears of moves, turns and powerups, and relays each to the enabled rules below it in scene order.
class RuleBoardManager : public Engine::Component,
                         public TurnBoardManager::TurnListener,
                         public Move::MoveCompleteListener,
                         public Powerup::ActivatedListener,
                         public Powerup::ActivationCompleteListener {
public:
    static void Describe(Engine::TypeBuilder<RuleBoardManager>& type);

    void MoveMade(Move& move);

    std::vector<Engine::Ref<Rule>> ActiveRules() const { return rules.Enabled(); }

    /// Enabled or not; empty when the board has none.
    template <class T>
    Engine::Ref<T> GetRule() const {
        for (const Engine::Ref<Rule>& rule : rules.All()) {
            if (const Engine::Ref<T> found = rule.As<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    RuleList rules;

private:
    void WhenLoaded() override;
    void WhenStarted() override;
    void OnTurn(Player& player) override;
    void OnMoveComplete(const MoveResults& moveResults) override;
    void OnActivated(Powerup& powerup, PlayerActionIndex /*index*/) override {
        rules.Notify(&Rule::PowerupUsed, powerup);
    }
    void OnActivationComplete(Powerup& powerup, PlayerActionIndex /*index*/) override {
        rules.Notify(&Rule::PowerupUseCompleted, powerup);
    }

    /// Whose turn began last. It carries over from one game to the next.
    Engine::Ref<Player> lPlayer;
};
