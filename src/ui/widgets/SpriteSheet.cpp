/*
 * Adds up a clock while playing and derives the frame from that clock alone, so pausing keeps the
 * place and zeroing the clock rewinds. The reflected fields set the length of a period and the
 * frame it rests on.
 */
#include "ui/widgets/SpriteSheet.h"

#include <cstdint>

#include "engine/base/Time.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(SpriteSheet);

void SpriteSheet::Describe(Engine::TypeBuilder<SpriteSheet>& type) {
    type.Field("startIndex", &SpriteSheet::startIndex)
        .Field("speed", &SpriteSheet::speed)
        .Field("delay", &SpriteSheet::delay)
        .Field("cycles", &SpriteSheet::cycles)
        .Field("playing", &SpriteSheet::playing)
        .Field("sprites", &SpriteSheet::sprites);
}

void SpriteSheet::PauseAfterCurrentCycle() {
    pauseAfterCycle = true;
    pauseTime = PeriodNumber();
}

Engine::Ref<Engine::Sprite> SpriteSheet::GetCurrentSprite() {
    if (sprites.empty()) {
        return {};
    }
    // Widened first, as the lowest int has no positive counterpart.
    const auto count = static_cast<std::int64_t>(sprites.size());
    // A negative index is mirrored, not counted from the end: with 4 sprites, -1 becomes 1 and -6
    // becomes 2.
    startIndex = static_cast<int>(std::abs(static_cast<std::int64_t>(startIndex)) % count);
    // With 4 sprites, speed 0.05, delay 1 and one cycle, the period is 1.2. A counter of 2.32
    // leaves 1.12, of which 0.12 is running, so two frames have passed.
    const double running = speed > 0 ? std::fmod(counter, Period()) - delay : 0;
    const auto framesRun = running > 0 ? static_cast<std::size_t>(running / speed) : 0;
    return sprites[(static_cast<std::size_t>(startIndex) + framesRun) % sprites.size()];
}

void SpriteSheet::WhenCreated() {
    image = GetNode().Find<Engine::Image>();
}

void SpriteSheet::EachFrame() {
    if (!playing || sprites.empty()) {
        return;
    }
    counter += Engine::Time::Delta();
    // The sprite is set before the pause check, so the image already shows the new period's frame
    // when playing stops.
    image->sprite = GetCurrentSprite();
    if (pauseAfterCycle && PeriodNumber() != pauseTime) {
        pauseAfterCycle = false;
        playing = false;
    }
}
