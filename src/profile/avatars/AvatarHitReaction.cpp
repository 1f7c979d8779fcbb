/*
 * Passes a tap on to the stage above its node, which must exist, and replays `interactionType` on
 * the slot that stands there alone, even if that expression is running already.
 */
#include "profile/avatars/AvatarHitReaction.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"

ULVARO_REGISTER(AvatarHitReaction);

void AvatarHitReaction::Describe(Engine::TypeBuilder<AvatarHitReaction>& type) {
    type.Field("interactionType", &AvatarHitReaction::interactionType).Method("HitFace", &AvatarHitReaction::HitFace);
}

void AvatarHitReaction::HitFace() const {
    if (const auto slot = GetNode().FindAbove<PlayerAvatarSet>()->ShowingOnePlayerAvatar()) {
        slot->PlayExpression(interactionType, true);
    }
}
