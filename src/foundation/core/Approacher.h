#pragma once

#include "engine/base/Signal.h"
#include "engine/math/Curve.h"
#include "foundation/core/Timer.h"

namespace Core {

/// Moves a displayed number toward a target, a step at a time: a counter that counts up, a bar that fills. It is
/// stepped by the `Timer` when `autoUpdating`, for as long as it exists, and otherwise by its owner's `Update`.
///
/// The end of an approach leaves the display where it is, which may be just short of the target.
class Approacher : public Engine::Tracked, public Timer::UpdateListener, public Timer::FixedUpdateListener {
public:
    class ApproachListener {
    public:
        virtual ~ApproachListener() = default;
        virtual void OnStartApproach() = 0;
        virtual void OnValueChange() = 0;
        virtual void OnFinishApproach() = 0;
    };

    static void Describe(Engine::TypeBuilder<Approacher>& type);

    Approacher() = default;
    explicit Approacher(bool autoUpdate);

    void Approach(float value);
    /// Jumps to the value and tells nobody.
    void Set(float value) { displayValue = actualValue = value; }
    void Clear() { Set(0); }

    void Update() { CheckChanging(); }
    void OnUpdate() override { CheckChanging(); }
    void OnFixedUpdate() override { CheckChanging(); }

    int DisplayValueInt() const;
    int SeparationValueInt() const;
    bool IsApproaching() const { return changing; }

    /// Hears every change of the display.
    void AddFloatApproachListener(Engine::Ref<ApproachListener> listener) { floatApproachListeners.Add(listener); }
    /// Hears the changes of the rounded display.
    void AddIntApproachListener(Engine::Ref<ApproachListener> listener) { intApproachListeners.Add(listener); }
    void RemoveApproachListener(Engine::Ref<ApproachListener> listener);

    float displayValue = 0;
    float actualValue = 0;
    /// Takes effect at the next `Approach`.
    bool autoUpdating = false;

    Engine::Signal<> ApproachStarted;
    Engine::Signal<float> FloatValueUpdated;
    Engine::Signal<int> IntValueUpdated;
    Engine::Signal<> ApproachCompleted;

protected:
    virtual void CheckChanging();
    virtual void OnApproach() {}
    /// Whether the timer steps it every frame instead of every fixed step.
    virtual bool FrameDependentAutoUpdate() const { return false; }
    /// Whether a step that does not move the display ends the approach.
    virtual bool StopOnNoChange() const { return false; }
    virtual bool IsChangingOver() const = 0;
    virtual void OnChangeValue() = 0;

private:
    void UpdateRegistration();
    void Start();
    void Finish();

    Engine::Listeners<ApproachListener> floatApproachListeners;
    Engine::Listeners<ApproachListener> intApproachListeners;
    bool changing = false;
};

/// Follows a curve, and takes the same time whatever the distance.
class CurvedApproacher : public Approacher {
public:
    static void Describe(Engine::TypeBuilder<CurvedApproacher>& type);

    using Approacher::Approacher;

    float time = 1;
    Engine::Curve curve = Engine::Curve::Named("ease_in_out");

private:
    static double CurrentTime();

    void OnApproach() override;
    bool IsChangingOver() const override;
    void OnChangeValue() override;

    float startValue = 0;
    double startTime = 0;
};

/// Ends its approach when the display is close enough to the target.
class ThresholdApproacher : public Approacher {
public:
    static void Describe(Engine::TypeBuilder<ThresholdApproacher>& type);

    bool IsWithinThreshold() const;
    bool IsAtValue(float value) const { return value == actualValue && IsWithinThreshold(); }

    float threshold = 0.1f;

private:
    bool StopOnNoChange() const override { return true; }
    bool IsChangingOver() const override { return IsWithinThreshold(); }
};

/// Moves at a steady rate. Each step stands for one fixed step, whoever takes it.
class LinearApproacher : public ThresholdApproacher {
public:
    static void Describe(Engine::TypeBuilder<LinearApproacher>& type);

    float stepsPerSecond = 0;

private:
    void OnChangeValue() override;
};

/// Covers a share of the remaining distance at each step.
class SmoothApproacher : public ThresholdApproacher {
public:
    static void Describe(Engine::TypeBuilder<SmoothApproacher>& type);

    float approachSpeed = 0.1f;
    /// The longest move of one step; 0 for no limit.
    float speedCap = 0;

private:
    void OnChangeValue() override;
};

}  // namespace Core
