/*
 * Describes the two amount types to reflection and resolves them to numbers. Both share one
 * description helper, and each GetValue switches on the inherited type, so the random bounds go
 * unread for a constant.
 */
#include "foundation/core/GeneratedValue.h"

#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"

namespace Core {
namespace {

template <class T>
void DescribeAmounts(Engine::TypeBuilder<T>& builder) {
    builder.template Base<GeneratedValue>()
        .Field("constant", &T::constant)
        .Field("randomMin", &T::randomMin)
        .Field("randomMax", &T::randomMax)
        .FromText([](std::string_view text) {
            // The empty braces fill the base, which leaves type at Constant, and the parsed number
            // lands in the first member after it. So constant must stay the first field of both
            // structs.
            return T{{}, Engine::Parse<decltype(T::constant)>(text)};
        });
}

}  // namespace

void Describe(Engine::EnumBuilder<GeneratedValue::Type>& type) {
    type.Names({"Constant", "Random"});
}

void GeneratedValue::Describe(Engine::TypeBuilder<GeneratedValue>& builder) {
    builder.Field("type", &GeneratedValue::type);
}

void IntGeneratedValue::Describe(Engine::TypeBuilder<IntGeneratedValue>& builder) {
    DescribeAmounts(builder);
}

int IntGeneratedValue::GetValue() const {
    switch (type) {
        case Type::Constant: return constant;
        // The upper bound goes in one higher so that randomMax itself can be drawn: a range of 1
        // to 3 passes 1 and 4.
        case Type::Random: return Engine::Random::Integer(randomMin, randomMax + 1);
    }
    return 0;
}

void FloatGeneratedValue::Describe(Engine::TypeBuilder<FloatGeneratedValue>& builder) {
    DescribeAmounts(builder);
}

float FloatGeneratedValue::GetValue() const {
    switch (type) {
        case Type::Constant: return constant;
        case Type::Random: return Engine::Random::Real(randomMin, randomMax);
    }
    return 0;
}

}  // namespace Core
