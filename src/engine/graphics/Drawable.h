#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Painter;

/// A component that takes part in drawing. Widgets draw in tree order, a parent before its children; see
/// `SortingGroup` for what is sorted instead.
class Drawable : public Component {
public:
    virtual void Draw(Painter& /*painter*/) {}
    /// Starts reading the pictures that it draws if they lie near the view, for one that is hidden for now.
    virtual void ReadAhead(const Painter& /*painter*/) const {}

protected:
    /// Lets the walk over the scene tell the few kinds that affect others without casting again.
    enum class Role { Plain, Sprite, Group, Fade, Mask, SpriteMask };

    explicit Drawable(Role role = Role::Plain) : Component(Drawing{}), role(role) {}

private:
    friend class SceneDrawer;

    Role role;
};

}  // namespace Engine
