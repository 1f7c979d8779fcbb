#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

/// A mark that fades in over a pit while a powerup can be aimed at it.
class SlotSign : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SlotSign>& type);

    /// Colours the sign, and makes it clear until `Show`.
    void AssignColor(Engine::Color color) const;
    void Show() const;
    /// Fades out and destroys the sign.
    void Hide() const;

private:
    void Fade(float alpha, float seconds) const;

    /// The part that takes the colour.
    Engine::Ref<Engine::Image> tinted;
};
