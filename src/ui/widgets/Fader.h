#pragma once

#include "engine/scene/Component.h"

/// Fades the canvas group on its node in or out, from wherever an earlier fade has left it. A fade shorter than one
/// fixed step changes nothing.
class Fader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Fader>& type);

    void Show() { Show(delay, time); }
    void Hide() { Hide(delay, time); }
    void Show(float wait, float seconds) { FadeTo(1, wait, seconds); }
    void Hide(float wait, float seconds) { FadeTo(0, wait, seconds); }

private:
    void FadeTo(float target, float wait, float seconds);
    Engine::Routine Fade(float target, float wait, float seconds);

    float time = 0;
    float delay = 0;
};
