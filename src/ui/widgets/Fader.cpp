#include "ui/widgets/Fader.h"

#include "engine/base/Time.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(Fader);

void Fader::Describe(Engine::TypeBuilder<Fader>& type) {
    type.Field("time", &Fader::time)
        .Field("delay", &Fader::delay)
        .Method("Show", Engine::Overload<>(&Fader::Show))
        .Method("Hide", Engine::Overload<>(&Fader::Hide));
}

void Fader::FadeTo(float target, float wait, float seconds) {
    StopAllRoutines();
    StartRoutine(Fade(target, wait, seconds));
}

Engine::Routine Fader::Fade(float target, float wait, float seconds) {
    co_await Engine::Seconds(wait);
    const auto canvasGroup = GetNode().Find<Engine::CanvasGroup>();
    const float start = canvasGroup->alpha;
    const int steps = static_cast<int>(1 / Engine::Time::kFixedStep * seconds);
    for (int step = 1; step <= steps; ++step) {
        co_await Engine::NextFixedStep();
        canvasGroup->alpha = Engine::Lerp(start, target, static_cast<float>(step) / static_cast<float>(steps));
    }
}
