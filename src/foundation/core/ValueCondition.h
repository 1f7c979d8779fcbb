/*
 * Declares a condition on a number whose comparison lies in the base and whose bounds lie in the
 * derived structs. `IsValid` reads the bounds through the virtual `Value` and `MaxValue`, so a new
 * kind of number needs only those two and its own description.
 */
#pragma once

#include "engine/reflection/Forward.h"

namespace Core {

/// A test of a number that content can state, such as "between 5 and 10". A range includes both its ends.
struct ValueCondition {
    enum class Type {
        Equals,
        NotEquals,
        LessThan,
        LessThanOrEqual,
        GreaterThan,
        GreaterThanOrEqual,
        Between,
        NotBetween
    };

    static void Describe(Engine::TypeBuilder<ValueCondition>& builder);

    virtual ~ValueCondition() = default;
    virtual double Value() const = 0;
    // Only `Between` and `NotBetween` read it, and they expect it to be no less than `Value`.
    virtual double MaxValue() const = 0;

    bool IsValid(double tested) const;

    // With the default bounds of 0, an untouched condition accepts only 0.
    Type type = Type::Equals;
};

void Describe(Engine::EnumBuilder<ValueCondition::Type>& type);

struct FloatValueCondition : ValueCondition {
    static void Describe(Engine::TypeBuilder<FloatValueCondition>& builder);

    double Value() const override { return value; }
    double MaxValue() const override { return maxValue; }

    float value = 0;
    float maxValue = 0;
};

struct IntValueCondition : ValueCondition {
    static void Describe(Engine::TypeBuilder<IntValueCondition>& builder);

    double Value() const override { return value; }
    double MaxValue() const override { return maxValue; }

    int value = 0;
    int maxValue = 0;
};

}  // namespace Core
