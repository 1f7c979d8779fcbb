#pragma once

#include <optional>

#include "engine/scene/Component.h"

/// Fades the canvas group on its node in or out, from wherever an earlier fade has left it. A fade shorter than one
/// fixed step changes nothing. A fade that the node's deactivation cuts short lands where it was going, so that the
/// group is not left half seen when its page comes back.
class Fader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Fader>& type);

    void Show() { Show(delay, time); }
    void Hide() { Hide(delay, time); }
    void Show(float wait, float seconds) { FadeTo(1, wait, seconds); }
    void Hide(float wait, float seconds) { FadeTo(0, wait, seconds); }
    /// Stops a fade under way and leaves the group hidden, also on an inactive node, where no fade can run.
    void HideNow();

protected:
    void WhenDisabled() override;

private:
    void FadeTo(float target, float wait, float seconds);
    Engine::Routine Fade(float target, float wait, float seconds);

    float time = 0;
    float delay = 0;
    /// The alpha of the fade under way.
    std::optional<float> heading;
};
