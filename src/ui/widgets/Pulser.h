#pragma once

#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "ui/framework/TransformState.h"

/// Makes its node bob, breathe, swing or blink for as long as it is enabled, without a clip.
///
/// `Pulser: {pulses: [{affect: ScaleValue, pulseValue: {min: {value: 1}, max: {value: 1.1}, period: 2}}]}`
class Pulser : public Engine::Component {
public:
    /// One end of a pulse: a number, a vector or a whole placement.
    struct SettableValue {
        enum class Type { Float, Vector, Transform };

        /// Only the member that suits the type means anything.
        struct Result {
            float value = 0;
            Engine::Vec3 vector{};
            TransformState transform{};
        };

        static void Describe(Engine::TypeBuilder<SettableValue>& builder);
        /// By the type of `min`. The ratio may leave 0 to 1.
        static Result GetValue(const SettableValue& min, const SettableValue& max, float ratio);

        SettableValue() = default;
        explicit SettableValue(float value) : value(value) {}
        explicit SettableValue(Engine::Vec3 vector) : type(Type::Vector), vector(vector) {}
        explicit SettableValue(const TransformState& state) : type(Type::Transform), transformValue(state) {}

        Type type = Type::Float;
        float value = 0;
        Engine::Vec3 vector;
        TransformState transformValue;
        /// Asks for the value that the node was authored with.
        bool set = false;
    };

    /// A wave between two values.
    struct PulseValue {
        enum class PulseType { Sin, Linear, Custom };

        static void Describe(Engine::TypeBuilder<PulseValue>& type);

        void Initialize() { time = 0; }
        /// Advances by one fixed step first.
        SettableValue::Result GetValue();

        SettableValue min;
        SettableValue max;
        /// Seconds for a cycle; 0 freezes the pulse.
        float period = 1;
        /// In cycles, like the offset that nudges drive.
        float phase = 0;
        float phaseOffset = 0;
        PulseType pulseType = PulseType::Sin;
        float time = 0;
        /// The shape of a `Custom` wave.
        Engine::Curve value;
    };

    /// A wave, and the part of the node that it drives.
    struct Pulse {
        /// `Alpha` needs a canvas group on the node.
        enum class AffectType { None, Position, Rotation, Scale, ScaleValue, Transform, Alpha };

        static void Describe(Engine::TypeBuilder<Pulse>& type);

        void Initialize() { pulseValue.Initialize(); }
        void SetValue(Engine::Node& node);
        /// Gives both ends the type that suits `affect`, and the node's present value to an end that asks for it.
        void UpdateValues(const Engine::Node& node);

        AffectType affect = AffectType::None;
        PulseValue pulseValue;
        Engine::Curve phaseOffsetChange;
    };

    static void Describe(Engine::TypeBuilder<Pulser>& type);

    /// These two preview the pulsers that were read from content, where no fixed steps run.
    static void SetAllPulsers(bool play);
    static void OnEditorUpdate();

    void UpdatePulse();
    /// Shifts the phase of one pulse after another along the curve, from its time 0 to 1. The last shift stays.
    void Nudge(const Engine::Curve& curve);

private:
    void WhenLoaded() override;
    void WhenStarted() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFixedStep() override { UpdatePulse(); }

    Engine::Routine FollowNudge();

    std::vector<Pulse> pulses;
    bool play = false;
    bool playAll = false;
    bool pauseAll = false;
};

void Describe(Engine::EnumBuilder<Pulser::PulseValue::PulseType>& type);
void Describe(Engine::EnumBuilder<Pulser::SettableValue::Type>& type);
void Describe(Engine::EnumBuilder<Pulser::Pulse::AffectType>& type);
