#pragma once

#include "ui/framework/Animatable.h"

namespace Tamsel {

/// Shows and hides its node with a clip. A hidden one that is activated from outside hides itself again; only `Show`
/// brings it up.
class AnimatedDisplayer : public TamselComponent {
public:
    static void Describe(Engine::TypeBuilder<AnimatedDisplayer>& type);

    /// Still true while the hide clip plays.
    bool IsShowing() const { return showing; }

    /// Animated when the parent is on screen and otherwise at once. Ignored while a clip plays.
    Callback Show();
    Callback Hide();
    Callback DisplayAnimated();
    Callback HideAnimated();
    void SetDisplay();
    void SetHide();

private:
    void WhenEnabled() override;

    Animatable& Player() { return Animatable::On(GetNode()); }
    bool IsParentActive() const;
    void SetShowing(bool shown);
    void Pose(bool shown);
    /// Waits for a play, and then puts this state.
    Callback SettleAfter(const Callback& played, bool shown);

    bool showing = false;
    bool disableOnHide = true;
    /// Hides with the show clip, backwards.
    bool reversible = true;
    Engine::Ref<Engine::Clip> showAnimation;
    Engine::Ref<Engine::Clip> hideAnimation;

    bool transitioning = false;
};

}  // namespace Tamsel
