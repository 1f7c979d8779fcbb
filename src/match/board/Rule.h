#pragma once

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"

namespace Engine {
class Rect;
}

class Board;
class MindRule;
class Move;
class Player;
class Powerup;
struct MoveResults;

/// Anything that reacts to the course of a game: capture, victory, buffs, tutorials, encouragements. It hears the game
/// through the rule manager or rule set above it, and only while it is enabled.
class Rule : public Engine::Component {
public:
    struct RuleActivatedListener {
        virtual ~RuleActivatedListener() = default;
        virtual void OnRuleActivated(Rule& rule) = 0;
    };

    void AddRuleActivatedListener(Engine::Ref<RuleActivatedListener> listener) { RuleActivatedListeners.Add(listener); }
    void RemoveRuleActivatedListener(Engine::Ref<RuleActivatedListener> listener) {
        RuleActivatedListeners.Remove(listener);
    }
    void TriggerRuleActivatedListeners() {
        RuleActivatedListeners.Trigger(&RuleActivatedListener::OnRuleActivated, *this);
    }

    /// What the rule does to the rules model of a move, which must outlive every model; none for a rule that changes
    /// no move.
    virtual const MindRule* Model() const { return nullptr; }

    virtual void Initialize() {}
    virtual void MoveMade(Move& /*move*/) {}
    virtual void MoveCompleted(const MoveResults& /*moveResults*/) {}
    virtual void TurnStarted(Player& /*player*/) {}
    virtual void PlayerTurnChanged(Player& /*player*/) {}
    virtual void PowerupUsed(Powerup& /*powerup*/) {}
    virtual void PowerupUseCompleted(Powerup& /*powerup*/) {}

    Engine::Ref<Board> board;

private:
    Engine::Listeners<RuleActivatedListener> RuleActivatedListeners;
};

/// A rule that earns rank points when it fires.
struct RankableRule {
    virtual ~RankableRule() = default;
    /// Of the latest firing.
    virtual float RankPoints() const = 0;
    /// Where those points fly from.
    virtual Engine::Ref<Engine::Rect> RankPointsSource() const = 0;
};

/// The rules below one node, in scene order.
class RuleList {
public:
    /// Takes the rules on active nodes, and gives each the board above.
    void Collect(const Engine::Node& node);

    const std::vector<Engine::Ref<Rule>>& All() const { return rules; }
    std::vector<Engine::Ref<Rule>> Enabled() const;

    /// Tells each rule that is enabled both now and when its turn comes.
    template <class Event, class... Args>
    void Notify(Event event, Args&... args) const {
        for (const Engine::Ref<Rule>& rule : Enabled()) {
            if (rule && rule->IsEnabled()) {
                (*rule.*event)(args...);
            }
        }
    }

private:
    std::vector<Engine::Ref<Rule>> rules;
};
