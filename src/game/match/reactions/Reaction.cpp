/*
 * Holds what the opponent's reactions share: playing an expression on the opponent's avatar and
 * measuring the opponent's lead. Concrete reactions decide when to call these, while ReactionSet
 * and ReactRule add only their registration and base types here.
 */
#include "game/match/reactions/Reaction.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/ExpressionManager.h"

ULVARO_REGISTER(ReactionSet);
ULVARO_REGISTER(ReactRule);

void Reaction::Describe(Engine::TypeBuilder<Reaction>& type) {
    type.Field("animationTag", &Reaction::animationTag)
        .Field("changeDefaultAnimation", &Reaction::changeDefaultAnimation)
        .Field("newDefaultAnimationTag", &Reaction::newDefaultAnimationTag);
}

void Reaction::PlayReaction(const std::string& tag) const {
    const PlayerAvatar& opponent = AvatarManager::Instance()->Stage().OpponentSlot();
    opponent.PlayExpression(tag);
    // The expression plays in any case. The lasting change of face also needs the flag, a rig and
    // its expression manager, since either of the last two can be absent.
    if (const auto rig = opponent.GetAvatarControl(); changeDefaultAnimation && rig && rig->GetExpressionManager()) {
        rig->GetExpressionManager()->ChangeDefaultTo(newDefaultAnimationTag);
    }
}

int Reaction::OpponentLead() const {
    // Player 0 counts as the opponent: scores of 12 and 9 give 3, and 9 and 12 give -3.
    return board->players.at(0)->GetScore() - board->players.at(1)->GetScore();
}

void ReactionSet::Describe(Engine::TypeBuilder<ReactionSet>& type) {
    type.Base<RuleSet>();
}

void ReactRule::Describe(Engine::TypeBuilder<ReactRule>& type) {
    type.Base<RuleSetNotifyRule>();
}
