#pragma once

#include "engine/scene/Component.h"

namespace Lum {

class AvatarControl;

/// One of several drawings that compete for a place on the avatar, as a hat and a bun do for the top of the head. Only
/// those of the highest priority are shown.
class VisualSpace : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VisualSpace>& type);
    static void UpdateVisualSpaces(const AvatarControl& rig);

    int GetPriority() const;

private:
    std::string space;
    /// The priority is the sorting index of the part, so what is drawn in front wins.
    bool inheritPriority = true;
    int priority = 0;
};

}  // namespace Lum
