#pragma once

#include "engine/reflection/Forward.h"

namespace Core {

/// An amount that is either fixed or drawn anew each time, both ends of the range included. Content may give a fixed
/// one as a plain number.
struct GeneratedValue {
    enum class Type { Constant, Random };

    static void Describe(Engine::TypeBuilder<GeneratedValue>& builder);

    Type type = Type::Constant;
};

void Describe(Engine::EnumBuilder<GeneratedValue::Type>& type);

struct IntGeneratedValue : GeneratedValue {
    static void Describe(Engine::TypeBuilder<IntGeneratedValue>& builder);
    static IntGeneratedValue Constant(int value) { return {{}, value}; }
    static IntGeneratedValue Zero() { return {}; }

    int GetValue() const;

    int constant = 0;
    int randomMin = 0;
    int randomMax = 0;
};

struct FloatGeneratedValue : GeneratedValue {
    static void Describe(Engine::TypeBuilder<FloatGeneratedValue>& builder);

    float GetValue() const;

    float constant = 0;
    float randomMin = 0;
    float randomMax = 0;
};

}  // namespace Core
