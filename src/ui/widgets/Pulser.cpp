/*
 * Drives parts of a node with repeating waves. Each fixed step, `UpdatePulse` has every pulse
 * advance its time, shape it into a ratio, blend its two ends by that ratio and write the result
 * to the node. The blend goes by the type stored in the ends, so `WhenLoaded` first matches that
 * type to what the pulse affects. Nudges run beside this as a routine that changes only the phase
 * offset. Loaded pulsers also join a shared list, through which the static preview methods reach
 * them.
 */
#include "ui/widgets/Pulser.h"

#include "engine/base/Listeners.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {

using AffectType = Pulser::Pulse::AffectType;
using PulseType = Pulser::PulseValue::PulseType;
using SettableValue = Pulser::SettableValue;

constexpr int kNudgeSteps = 100;

struct Preview {
    Engine::Listeners<Pulser> pulsers;
};

SettableValue Read(AffectType affect, const Engine::Node& node) {
    switch (affect) {
        case AffectType::Position: return SettableValue(node.LocalPosition());
        case AffectType::Rotation: return SettableValue(node.LocalAngles());
        case AffectType::Scale: return SettableValue(node.LocalScale());
        // One axis stands for the whole scale, because `Write` sets all three axes to the same
        // number.
        case AffectType::ScaleValue: return SettableValue(node.LocalScale().x);
        case AffectType::Transform: return SettableValue(TransformState::GetLocal(node));
        case AffectType::Alpha: return SettableValue(node.Find<Engine::CanvasGroup>()->alpha);
        case AffectType::None: break;
    }
    return {};
}

// Takes only the member of the result that suits `affect`; the others hold defaults. This is why
// the ends must carry the type that `Read` gives for the same `affect`.
void Write(AffectType affect, Engine::Node& node, SettableValue::Result result) {
    switch (affect) {
        case AffectType::Position: node.SetLocalPosition(result.vector); break;
        case AffectType::Rotation: node.SetLocalAngles(result.vector); break;
        case AffectType::Scale: node.SetLocalScale(result.vector); break;
        case AffectType::ScaleValue: node.SetLocalScale(Engine::Vec3::All(result.value)); break;
        case AffectType::Transform: result.transform.Apply(node); break;
        case AffectType::Alpha: node.Find<Engine::CanvasGroup>()->alpha = result.value; break;
        case AffectType::None: break;
    }
}

// A sine starts halfway between the ends, reaches the maximum at 0.25 cycles and the minimum at
// 0.75. The phase is added after time has wrapped, so `cycles` may pass 1: with a phase of 0.3, a
// linear wave runs from 0.3 up to 1.3.
float RatioAt(const Pulser::PulseValue& wave, float cycles) {
    switch (wave.pulseType) {
        case PulseType::Sin: return (std::sin(2 * Engine::kPi * cycles) + 1) / 2;
        case PulseType::Linear: return cycles;
        case PulseType::Custom: return wave.value.Evaluate(cycles);
    }
    return 0;
}

}  // namespace

void Describe(Engine::EnumBuilder<PulseType>& type) {
    type.Names({"Sin", "Linear", "Custom"});
}

void Describe(Engine::EnumBuilder<SettableValue::Type>& type) {
    type.Names({"Float", "Vector", "Transform"});
}

void Describe(Engine::EnumBuilder<AffectType>& type) {
    type.Names({"None", "Position", "Rotation", "Scale", "ScaleValue", "Transform", "Alpha"});
}

void SettableValue::Describe(Engine::TypeBuilder<SettableValue>& builder) {
    builder.Field("type", &SettableValue::type)
        .Field("value", &SettableValue::value)
        .Field("vector", &SettableValue::vector)
        .Field("transformValue", &SettableValue::transformValue)
        .Field("set", &SettableValue::set);
}

// The type of `max` is not looked at, so it has to match that of `min`.
SettableValue::Result SettableValue::GetValue(const SettableValue& min, const SettableValue& max, float ratio) {
    switch (min.type) {
        case Type::Float: return {.value = Engine::LerpUnclamped(min.value, max.value, ratio)};
        case Type::Vector: return {.vector = Engine::LerpUnclamped(min.vector, max.vector, ratio)};
        case Type::Transform: return {.transform = TransformState::Lerp(min.transformValue, max.transformValue, ratio)};
    }
    return {};
}

void Pulser::PulseValue::Describe(Engine::TypeBuilder<PulseValue>& type) {
    type.Field("min", &PulseValue::min)
        .Field("max", &PulseValue::max)
        .Field("period", &PulseValue::period)
        .Field("phase", &PulseValue::phase)
        .Field("phaseOffset", &PulseValue::phaseOffset)
        .Field("pulseType", &PulseValue::pulseType)
        .Field("value", &PulseValue::value);
}

SettableValue::Result Pulser::PulseValue::GetValue() {
    // Time counts in cycles: a step of 0.02 seconds with a period of 2 adds 0.01. Wrapping keeps
    // the fraction, so the beat does not drift, and leaves the phases out, so a nudge does not
    // build up in it.
    time = std::fmod(time + Engine::Time::kFixedStep / period, 1.0f);
    return SettableValue::GetValue(min, max, RatioAt(*this, time + phase + phaseOffset));
}

void Pulser::Pulse::Describe(Engine::TypeBuilder<Pulse>& type) {
    type.Field("affect", &Pulse::affect).Field("pulseValue", &Pulse::pulseValue);
}

void Pulser::Pulse::SetValue(Engine::Node& node) {
    // The period is a divisor in `GetValue`. A pulse without a positive one writes nothing, and
    // its node stays as it is.
    if (pulseValue.period > 0) {
        Write(affect, node, pulseValue.GetValue());
    }
}

void Pulser::Pulse::UpdateValues(const Engine::Node& node) {
    const SettableValue present = Read(affect, node);
    for (SettableValue* end : {&pulseValue.min, &pulseValue.max}) {
        // Content may give an end's vector without its type, which would then stay `Float`, and
        // the blend would leave the vector at zero.
        end->type = present.type;
        // Copying the present value also clears `set`, so the node is read only once for this end.
        if (end->set) {
            *end = present;
        }
    }
}

ULVARO_REGISTER(Pulser);

void Pulser::Describe(Engine::TypeBuilder<Pulser>& type) {
    type.Field("pulses", &Pulser::pulses)
        .Field("play", &Pulser::play)
        .Field("playAll", &Pulser::playAll)
        .Field("pauseAll", &Pulser::pauseAll);
}

// `play` matters only to `OnEditorUpdate`; the fixed steps pulse regardless of it.
void Pulser::SetAllPulsers(bool play) {
    Engine::Shared<Preview>().pulsers.Trigger([play](Pulser& pulser) { pulser.play = play; });
}

void Pulser::OnEditorUpdate() {
    Engine::Shared<Preview>().pulsers.Trigger([](Pulser& pulser) {
        if (pulser.play) {
            pulser.UpdatePulse();
        }
    });
}

void Pulser::UpdatePulse() {
    for (Pulse& pulse : pulses) {
        pulse.SetValue(GetNode());
    }
}

void Pulser::Nudge(const Engine::Curve& curve) {
    // An earlier nudge still running would write to the same offsets. Offsets that it has already
    // changed stay until the new routine reaches their pulse.
    StopAllRoutines();
    for (Pulse& pulse : pulses) {
        pulse.phaseOffsetChange = curve;
    }
    StartRoutine(FollowNudge());
}

void Pulser::WhenLoaded() {
    for (Pulse& pulse : pulses) {
        pulse.UpdateValues(GetNode());
    }
    // Joining comes before the two requests, so that they reach this pulser too. If both are set,
    // the pause comes last and wins.
    Engine::Shared<Preview>().pulsers.Add(this);
    if (std::exchange(playAll, false)) {
        SetAllPulsers(true);
    }
    if (std::exchange(pauseAll, false)) {
        SetAllPulsers(false);
    }
}

void Pulser::WhenStarted() {
    for (Pulse& pulse : pulses) {
        pulse.Initialize();
    }
}

// It moves its node for as long as it is enabled.
void Pulser::WhenEnabled() {
    GetNode().CountLoopingMover(true);
}

// Takes back the count made in `WhenEnabled`, so the two must stay paired.
void Pulser::WhenDisabled() {
    GetNode().CountLoopingMover(false);
}

// Each pulse takes 100 fixed steps, during which the curve is read from 0.01 to 1; three pulses
// take 300. The routine holds a reference into `pulses` while it waits, so the list must not
// change meanwhile.
Engine::Routine Pulser::FollowNudge() {
    for (Pulse& pulse : pulses) {
        for (int step = 1; step <= kNudgeSteps; ++step) {
            co_await Engine::NextFixedStep();
            pulse.pulseValue.phaseOffset = pulse.phaseOffsetChange.Evaluate(static_cast<float>(step) / kNudgeSteps);
        }
    }
}
