#pragma once

#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Lum {

/// A node whose children are masks, as a rule lent by another part. It tells the waiters beside it whether there are
/// any.
class MaskSet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MaskSet>& type);

private:
    void WhenChildrenChanged() override;
};

/// Has the sprites below it heed masks only while there are some.
class MaskWaiter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MaskWaiter>& type);

    void OnMasks();
    void OnNoMasks();

private:
    void WhenChildrenChanged() override { updateFrame = true; }
    void EachLateFrame() override;

    void SetInteraction(Engine::MaskInteraction interaction) const;

    Engine::MaskInteraction maskInteraction = Engine::MaskInteraction::None;
    bool hasMasks = false;
    bool updateFrame = false;
};

}  // namespace Lum
