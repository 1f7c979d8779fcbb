/*
 * On loading, a set finds its board above it and collects its rules from its own node.
 */
#include "match/rules/RuleSet.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "match/board/Board.h"

ULVARO_REGISTER(RuleSet);

void RuleSet::Describe(Engine::TypeBuilder<RuleSet>& /*type*/) {}

void RuleSet::WhenLoaded() {
    // Inactive nodes count too, so a board that is not active yet is found.
    board = GetNode().FindAbove<Board>(Engine::Include::Inactive);
    rules.Collect(GetNode());
}

ULVARO_REGISTER(RuleSetNotifyRule);

void RuleSetNotifyRule::Describe(Engine::TypeBuilder<RuleSetNotifyRule>& type) {
    type.Field("ruleSet", &RuleSetNotifyRule::ruleSet);
}
