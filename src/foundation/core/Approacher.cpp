/*
 * Steps a displayed number toward a target and reports its progress. `Approach` sets the target;
 * `CheckChanging`, run by the `Timer` or through `Update`, then either ends the approach or has
 * the subclass move `displayValue` in `OnChangeValue`. Subclasses also decide when it is over: a
 * curve goes by the clock, the threshold kinds by the remaining distance. The `changing` flag
 * pairs one start notice with one finish notice.
 */
#include "foundation/core/Approacher.h"

#include "engine/base/Time.h"
#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"

namespace Core {
namespace {

/// A curved approach lasts this much longer than its curve, so that some step lands on the curve's end.
constexpr double kCurveMargin = 0.05;

}  // namespace

void Approacher::Describe(Engine::TypeBuilder<Approacher>& type) {
    type.Field("displayValue", &Approacher::displayValue)
        .Field("actualValue", &Approacher::actualValue)
        .Field("autoUpdating", &Approacher::autoUpdating);
}

Approacher::Approacher(bool autoUpdate) : autoUpdating(autoUpdate) {
    UpdateRegistration();
}

void Approacher::Approach(float value) {
    UpdateRegistration();
    actualValue = value;
    OnApproach();
}

int Approacher::DisplayValueInt() const {
    return Engine::RoundToInt(displayValue);
}

// Rounds the difference, not the two numbers: 1.4 shown against a target of 2.6 gives 1, though
// they round to 1 and 3.
int Approacher::SeparationValueInt() const {
    return Engine::RoundToInt(actualValue - displayValue);
}

void Approacher::RemoveApproachListener(Engine::Ref<ApproachListener> listener) {
    floatApproachListeners.Remove(listener);
    intApproachListeners.Remove(listener);
}

void Approacher::CheckChanging() {
    // Tested before moving, so the step that reaches the target is still reported as a change, and
    // the finish follows on the next step.
    if (IsChangingOver()) {
        Finish();
        return;
    }
    const float before = displayValue;
    const int roundedBefore = DisplayValueInt();
    OnChangeValue();
    // The start notice waits for a real change, so an approach that never moves the display sends
    // neither start nor finish.
    if (displayValue != before) {
        Start();
        floatApproachListeners.Trigger(&ApproachListener::OnValueChange);
        FloatValueUpdated.Trigger(displayValue);
    }
    if (DisplayValueInt() != roundedBefore) {
        intApproachListeners.Trigger(&ApproachListener::OnValueChange);
        IntValueUpdated.Trigger(DisplayValueInt());
    }
    // A threshold approach can stall outside its threshold, for instance when its rate drops to 0,
    // and this ends it. A curve may stand still midway, so it is not stopped here.
    if (StopOnNoChange() && displayValue == before) {
        Finish();
    }
}

void Approacher::UpdateRegistration() {
    Timer& timer = *Timer::Instance();
    if (!autoUpdating) {
        timer.RemoveUpdateListener(this);
        timer.RemoveFixedUpdateListener(this);
    } else if (FrameDependentAutoUpdate()) {
        timer.AddUpdateListener(this);
    } else {
        timer.AddFixedUpdateListener(this);
    }
}

void Approacher::Start() {
    if (!changing) {
        floatApproachListeners.Trigger(&ApproachListener::OnStartApproach);
        intApproachListeners.Trigger(&ApproachListener::OnStartApproach);
        ApproachStarted.Trigger();
        changing = true;
    }
}

void Approacher::Finish() {
    if (changing) {
        floatApproachListeners.Trigger(&ApproachListener::OnFinishApproach);
        intApproachListeners.Trigger(&ApproachListener::OnFinishApproach);
        ApproachCompleted.Trigger();
        changing = false;
    }
}

void CurvedApproacher::Describe(Engine::TypeBuilder<CurvedApproacher>& type) {
    type.Base<Approacher>().Field("time", &CurvedApproacher::time).Field("curve", &CurvedApproacher::curve);
}

double CurvedApproacher::CurrentTime() {
    return Engine::Time::Now();
}

void CurvedApproacher::OnApproach() {
    // A new target set midway runs the whole curve again, from the value shown at that moment.
    startValue = displayValue;
    startTime = CurrentTime();
}

bool CurvedApproacher::IsChangingOver() const {
    return CurrentTime() > startTime + time + kCurveMargin;
}

void CurvedApproacher::OnChangeValue() {
    // With a `time` of 2, half a second in gives a share of 0.25. A `time` of 0 or less gives 1 at
    // once and avoids dividing by zero.
    const float elapsedShare = time > 0 ? static_cast<float>(CurrentTime() - startTime) / time : 1;
    displayValue = std::lerp(startValue, actualValue, curve.Evaluate(elapsedShare));
}

void ThresholdApproacher::Describe(Engine::TypeBuilder<ThresholdApproacher>& type) {
    type.Base<Approacher>().Field("threshold", &ThresholdApproacher::threshold);
}

bool ThresholdApproacher::IsWithinThreshold() const {
    return std::abs(actualValue - displayValue) <= threshold;
}

void LinearApproacher::Describe(Engine::TypeBuilder<LinearApproacher>& type) {
    type.Base<ThresholdApproacher>().Field("stepsPerSecond", &LinearApproacher::stepsPerSecond, Engine::AboveZero{});
}

void LinearApproacher::OnChangeValue() {
    const float remaining = actualValue - displayValue;
    const float step = std::min(std::abs(remaining), Engine::Time::kFixedStep * stepsPerSecond);
    displayValue += remaining < 0 ? -step : step;
}

void SmoothApproacher::Describe(Engine::TypeBuilder<SmoothApproacher>& type) {
    type.Base<ThresholdApproacher>()
        .Field("approachSpeed", &SmoothApproacher::approachSpeed)
        .Field("speedCap", &SmoothApproacher::speedCap);
}

void SmoothApproacher::OnChangeValue() {
    // From 0 to 10 at a speed of 0.1 the steps are 1, then 0.9, and so on; a `speedCap` of 0.5
    // would hold both to 0.5.
    const float step = (actualValue - displayValue) * Engine::Clamp01(approachSpeed);
    displayValue += speedCap > 0 ? std::clamp(step, -speedCap, speedCap) : step;
}

}  // namespace Core
