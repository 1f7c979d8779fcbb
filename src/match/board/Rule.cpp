/*
 * Finds the rules below a node, ties each to the board above, and picks out the enabled ones anew
 * on each request.
 */
#include "match/board/Rule.h"

#include "engine/scene/Node.h"
#include "match/board/Board.h"

using Engine::Ref;

void RuleList::Collect(const Engine::Node& node) {
    rules = node.FindAllBelow<Rule>();
    for (const Ref<Rule>& rule : rules) {
        rule->board = node.FindAbove<Board>(Engine::Include::Inactive);
    }
}

std::vector<Ref<Rule>> RuleList::Enabled() const {
    // Filtering a copy keeps disabled rules in `rules`, so they can return later.
    std::vector<Ref<Rule>> enabled = rules;
    std::erase_if(enabled, [](const Ref<Rule>& rule) { return !rule || !rule->IsEnabled(); });
    return enabled;
}
