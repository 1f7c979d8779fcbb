/*
 * Moves the canvas group's alpha in fixed steps, with one routine at a time. While a fade that has
 * steps to make is under way, heading holds its target. WhenDisabled uses that to finish a fade
 * whose routine is cut short.
 */
#include "ui/widgets/Fader.h"

#include <utility>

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
    // The stopped routine never reaches its own reset, and a new fade of no steps would leave the
    // old target in place.
    heading.reset();
    StartRoutine(Fade(target, wait, seconds));
}

void Fader::HideNow() {
    StopAllRoutines();
    heading.reset();
    GetNode().Find<Engine::CanvasGroup>()->alpha = 0;
}

void Fader::WhenDisabled() {
    if (const auto target = std::exchange(heading, std::nullopt)) {
        StopAllRoutines();
        GetNode().Find<Engine::CanvasGroup>()->alpha = *target;
    }
}

Engine::Routine Fader::Fade(float target, float wait, float seconds) {
    // Rounded down: if the fixed step is 0.02, half a second makes 25 steps.
    const int steps = static_cast<int>(1 / Engine::Time::kFixedStep * seconds);
    if (steps > 0) {
        // Set before the wait, so that a deactivation during the delay also lands on the target.
        heading = target;
    }
    co_await Engine::Seconds(wait);
    const auto canvasGroup = GetNode().Find<Engine::CanvasGroup>();
    const float start = canvasGroup->alpha;
    for (int step = 1; step <= steps; ++step) {
        co_await Engine::NextFixedStep();
        canvasGroup->alpha = Engine::Lerp(start, target, static_cast<float>(step) / static_cast<float>(steps));
    }
    heading.reset();
}
