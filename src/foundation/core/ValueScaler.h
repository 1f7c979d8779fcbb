#pragma once

#include "engine/math/Curve.h"

namespace Core {

/// A number that grows with a level, such as a reward or a challenger's skill.
struct ValueScaler {
    static void Describe(Engine::TypeBuilder<ValueScaler>& type);

    virtual ~ValueScaler() = default;
    virtual float ScaleTo(float level) const = 0;

    float baseValue = 0;
};

/// Goes from the base value to `maxValue` along a curve, whose end is reached at level `steps`.
struct CurveValueScaler : ValueScaler {
    static void Describe(Engine::TypeBuilder<CurveValueScaler>& type);
    static float ScaleTo(int level, float baseValue, const Engine::Curve& curve, float maxValue, int steps);

    float ScaleTo(float level) const override;

    Engine::Curve curve;
    float maxValue = 0;
    int steps = 10;
};

/// Raises, multiplies and adds, in that order, once for every level that has been begun.
struct MathValueScaler : ValueScaler {
    static void Describe(Engine::TypeBuilder<MathValueScaler>& type);
    static float ScaleTo(int level, float baseValue, float additivePerLevel, float multiplierPerLevel,
                         float exponentPerLevel);

    float ScaleTo(float level) const override;

    float additivePerLevel = 0;
    float multiplierPerLevel = 1;
    float exponentPerLevel = 1;
};

}  // namespace Core
