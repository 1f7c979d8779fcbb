#pragma once

#include "engine/scene/Component.h"
#include "profile/avatars/Look.h"

namespace Lum {
class AvatarControl;
}

/// Makes an active rig wear exactly the look, leaving alone the parts that it has already. Parts whose space is in
/// `buildPriority` are put on first, the last-named foremost.
void Dress(Lum::AvatarControl& rig, Look& look, std::span<const std::string> buildPriority = {});

/// Dresses the rig on its node, for a character who has no look to choose, such as a boss.
class Costume : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Costume>& type);

private:
    void WhenStarted() override;

    Look look;
};
