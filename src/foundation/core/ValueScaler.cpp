/*
 * Computes a number for a level, either by a curve between two values or by repeating a formula.
 * The static forms fill a temporary scaler and call its member `ScaleTo`, so both ways give the
 * same result.
 */
#include "foundation/core/ValueScaler.h"

#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"

namespace Core {

void ValueScaler::Describe(Engine::TypeBuilder<ValueScaler>& type) {
    type.Field("baseValue", &ValueScaler::baseValue);
}

void CurveValueScaler::Describe(Engine::TypeBuilder<CurveValueScaler>& type) {
    type.Base<ValueScaler>()
        .Field("curve", &CurveValueScaler::curve)
        .Field("maxValue", &CurveValueScaler::maxValue)
        .Field("steps", &CurveValueScaler::steps, Engine::AtLeast{1});
}

float CurveValueScaler::ScaleTo(int level, float baseValue, const Engine::Curve& curve, float maxValue, int steps) {
    CurveValueScaler scaler;
    scaler.baseValue = baseValue;
    scaler.curve = curve;
    scaler.maxValue = maxValue;
    scaler.steps = steps;
    return scaler.ScaleTo(static_cast<float>(level));
}

float CurveValueScaler::ScaleTo(float level) const {
    // The cast keeps the fraction: level 5 of 10 steps gives 0.5. Without steps the curve is read
    // at its end, which matters for callers of the static form, who can pass 0.
    const float share = steps > 0 ? level / static_cast<float>(steps) : 1;
    // From 10 to 110, a curve value of 0.5 gives 60. The clamp keeps a curve that overshoots from
    // leaving the range between the two values.
    return baseValue + (maxValue - baseValue) * Engine::Clamp01(curve.Evaluate(share));
}

void MathValueScaler::Describe(Engine::TypeBuilder<MathValueScaler>& type) {
    type.Base<ValueScaler>()
        .Field("additivePerLevel", &MathValueScaler::additivePerLevel)
        .Field("multiplierPerLevel", &MathValueScaler::multiplierPerLevel)
        .Field("exponentPerLevel", &MathValueScaler::exponentPerLevel);
}

float MathValueScaler::ScaleTo(int level, float baseValue, float additivePerLevel, float multiplierPerLevel,
                               float exponentPerLevel) {
    MathValueScaler scaler;
    scaler.baseValue = baseValue;
    scaler.additivePerLevel = additivePerLevel;
    scaler.multiplierPerLevel = multiplierPerLevel;
    scaler.exponentPerLevel = exponentPerLevel;
    return scaler.ScaleTo(static_cast<float>(level));
}

float MathValueScaler::ScaleTo(float level) const {
    float value = baseValue;
    // A level that has been begun counts in full, so 1.5 takes two rounds, and 0 or less gives the
    // base value. With base 100, multiplier 1.5, additive 10 and exponent 1, level 2 goes from 100
    // to 160 to 250. A negative value with a fractional exponent becomes NaN.
    for (int done = 0; static_cast<float>(done) < level; ++done) {
        value = std::pow(value, exponentPerLevel) * multiplierPerLevel + additivePerLevel;
    }
    return value;
}

}  // namespace Core
