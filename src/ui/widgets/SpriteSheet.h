#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

/// Flips the image on its node through a row of sprites. Each period rests on the start frame for `delay` seconds, and
/// then runs through all the frames `cycles` times.
class SpriteSheet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SpriteSheet>& type);

    bool IsPlaying() const { return playing; }
    void Play() { playing = true; }
    void Pause() { playing = false; }
    /// Rewinds.
    void Clear() { counter = 0; }
    /// Pauses when the next period begins, which is on the start frame.
    void PauseAfterCurrentCycle();

    /// Empty without sprites. The start frame is kept as the frame it names, from 0 to the last.
    Engine::Ref<Engine::Sprite> GetCurrentSprite();

private:
    void WhenCreated() override;
    void EachFrame() override;

    double RunLength() const { return speed * static_cast<double>(sprites.size()); }
    double Period() const { return delay + RunLength() * cycles; }
    int PeriodNumber() const { return Period() > 0 ? static_cast<int>(counter / Period()) : 0; }

    int startIndex = 0;
    /// Seconds for a frame.
    float speed = 0.05f;
    float delay = 1;
    int cycles = 1;
    bool playing = true;
    std::vector<Engine::Ref<Engine::Sprite>> sprites;

    Engine::Ref<Engine::Image> image;
    double counter = 0;
    bool pauseAfterCycle = false;
    /// The number of the period in which the pause was asked for.
    int pauseTime = 0;
};
