#pragma once

#include "engine/scene/Component.h"

namespace Lum {
class AvatarControl;
}

/// Shows the local player off the stage, on a rig of its own that is dressed anew whenever it comes into view.
class PlayerPortrait : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlayerPortrait>& type);

private:
    void WhenEnabled() override;

    Engine::Ref<Lum::AvatarControl> rig;
};
