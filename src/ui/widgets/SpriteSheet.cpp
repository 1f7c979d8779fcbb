#include "ui/widgets/SpriteSheet.h"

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

Engine::Ref<Engine::Sprite> SpriteSheet::GetCurrentSprite() const {
    if (sprites.empty()) {
        return {};
    }
    const double running = speed > 0 ? std::fmod(counter, Period()) - delay : 0;
    const auto framesRun = running > 0 ? static_cast<std::size_t>(running / speed) : 0;
    return sprites[(static_cast<std::size_t>(std::abs(startIndex)) + framesRun) % sprites.size()];
}

void SpriteSheet::WhenCreated() {
    image = GetNode().Find<Engine::Image>();
}

void SpriteSheet::EachFrame() {
    if (!playing || sprites.empty()) {
        return;
    }
    counter += Engine::Time::Delta();
    image->sprite = GetCurrentSprite();
    if (pauseAfterCycle && PeriodNumber() != pauseTime) {
        pauseAfterCycle = false;
        playing = false;
    }
}
