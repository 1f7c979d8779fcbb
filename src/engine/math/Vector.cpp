/*
 * Describes the vectors for reflection by their members. Either can also be read from a single
 * number, which fills every member: "2" gives (2, 2) or (2, 2, 2).
 */
#include "engine/math/Vector.h"

#include "engine/reflection/Reflect.h"

namespace Engine {

void Vec2::Describe(TypeBuilder<Vec2>& type) {
    type.Field("x", &Vec2::x).Field("y", &Vec2::y).FromText([](std::string_view text) {
        const auto all = Parse<float>(text);
        return Vec2{all, all};
    });
}

void Vec3::Describe(TypeBuilder<Vec3>& type) {
    type.Field("x", &Vec3::x).Field("y", &Vec3::y).Field("z", &Vec3::z).FromText([](std::string_view text) {
        return All(Parse<float>(text));
    });
}

}  // namespace Engine
