#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

namespace Platform {

/// Plays the sample ads of the desktop over everything the game draws: a card of the game's own art marked as a
/// sample, a countdown, and then a button that closes it. The game stands still behind it, as an app does on a phone
/// while an ad plays, and the back key does nothing until the ad may be closed.
class AdPlayer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AdPlayer>& type);

    /// A failing ad ends by itself soon after it begins.
    void Play(bool fails);
    bool IsPlaying() const { return playing; }
    void OnTapClose();

private:
    static constexpr float kFailSeconds = 1;

    void WhenCreated() override;
    void EachFrame() override;
    void End(bool failed);

    Engine::Ref<Engine::Node> screen;
    Engine::Ref<Engine::Label> countdownText;
    Engine::Ref<Engine::Node> countdown;
    Engine::Ref<Engine::Node> closeButton;
    /// In seconds of the wall's time.
    float adSeconds = 5;

    bool playing = false;
    bool failing = false;
    float remaining = 0;
    float savedScale = 1;
};

}  // namespace Platform
