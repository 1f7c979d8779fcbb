#pragma once

#include "match/rules/RuleSet.h"

/// A rule that lets the opponent's face answer the course of the game.
class Reaction : public Rule {
public:
    static void Describe(Engine::TypeBuilder<Reaction>& type);

    void PlayReaction() const { PlayReaction(animationTag); }
    void PlayReaction(const std::string& tag) const;

protected:
    /// The opponent's store less the human's.
    int OpponentLead() const;

private:
    std::string animationTag;
    /// Whether the face keeps another expression afterwards, and which.
    bool changeDefaultAnimation = false;
    std::string newDefaultAnimationTag;
};

class ReactionSet : public RuleSet {
public:
    static void Describe(Engine::TypeBuilder<ReactionSet>& type);

private:
    void WhenStarted() override { rules.Notify(&Rule::Initialize); }
};

/// Relays the game to the reactions.
class ReactRule : public RuleSetNotifyRule {
public:
    static void Describe(Engine::TypeBuilder<ReactRule>& type);
};
