#pragma once

#include "engine/scene/Component.h"

/// Lets the avatar on the stage above it answer a tap.
class AvatarHitReaction : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AvatarHitReaction>& type);

    /// Starts the expression afresh. Does nothing while two avatars are shown.
    void HitFace() const;

private:
    std::string interactionType;
};
