#pragma once

#include "engine/scene/Component.h"

namespace Lum {
class AvatarControl;
}

/// Marks the root of a template that stands behind an avatar.
class Backdrop : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Backdrop>& type);
};

/// The templates that show a profile: a rig, and perhaps a backdrop of its own.
struct AvatarView {
    static void Describe(Engine::TypeBuilder<AvatarView>& type);

    /// Its own backdrop, or else the default one.
    Engine::Ref<Backdrop> GetBackdrop() const;
    bool operator==(const AvatarView&) const = default;

    Engine::Ref<Lum::AvatarControl> avatarControl;
    Engine::Ref<Backdrop> backdrop;
};
