/*
 * Compares a number with one or two bounds, as the chosen `type` says. `IsValid` asks the derived
 * struct for its bounds as doubles, so one switch serves both whole and fractional conditions.
 */
#include "foundation/core/ValueCondition.h"

#include "engine/reflection/Reflect.h"

namespace Core {

void Describe(Engine::EnumBuilder<ValueCondition::Type>& type) {
    type.Names({"Equals", "NotEquals", "LessThan", "LessThanOrEqual", "GreaterThan", "GreaterThanOrEqual", "Between",
                "NotBetween"});
}

void ValueCondition::Describe(Engine::TypeBuilder<ValueCondition>& builder) {
    builder.Field("type", &ValueCondition::type);
}

// With the bounds 5 and 10, `Between` accepts 5, 7 and 10, and `NotBetween` accepts 4.9 and 10.1.
// If the bounds are swapped, `Between` accepts nothing. A float bound is widened, so `Equals` with
// 0.1f does not match the double 0.1.
bool ValueCondition::IsValid(double tested) const {
    switch (type) {
        case Type::Equals: return tested == Value();
        case Type::NotEquals: return tested != Value();
        case Type::LessThan: return tested < Value();
        case Type::LessThanOrEqual: return tested <= Value();
        case Type::GreaterThan: return tested > Value();
        case Type::GreaterThanOrEqual: return tested >= Value();
        case Type::Between: return tested >= Value() && tested <= MaxValue();
        case Type::NotBetween: return tested < Value() || tested > MaxValue();
    }
    // Reached only when `type` holds a number that is none of the enumerators.
    return false;
}

void FloatValueCondition::Describe(Engine::TypeBuilder<FloatValueCondition>& builder) {
    builder.Base<ValueCondition>()
        .Field("value", &FloatValueCondition::value)
        .Field("maxValue", &FloatValueCondition::maxValue);
}

void IntValueCondition::Describe(Engine::TypeBuilder<IntValueCondition>& builder) {
    builder.Base<ValueCondition>()
        .Field("value", &IntValueCondition::value)
        .Field("maxValue", &IntValueCondition::maxValue);
}

}  // namespace Core
