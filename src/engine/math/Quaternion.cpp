/*
 * Carries out rotations by converting to GLM quaternions and back, while the rest of the engine
 * sees only its own type. Degrees are turned into radians on the way in and back into degrees on
 * the way out.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

// The GLM constructor is given `w` first, while `Quaternion` keeps it last, so the order changes
// here and in `FromGlm`.
glm::quat ToGlm(Quaternion rotation) {
    return {rotation.w, rotation.x, rotation.y, rotation.z};
}

Quaternion FromGlm(glm::quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

}  // namespace

void Quaternion::Describe(TypeBuilder<Quaternion>& type) {
    type.Field("x", &Quaternion::x).Field("y", &Quaternion::y).Field("z", &Quaternion::z).Field("w", &Quaternion::w);
    // A single number in content is an angle in degrees about z.
    type.FromText([](std::string_view text) { return AboutZ(Parse<float>(text)); });
}

Quaternion Quaternion::FromAngles(Vec3 degrees) {
    return FromGlm(glm::quat(glm::vec3(degrees.x, degrees.y, degrees.z) * kRadiansPerDegree));
}

Vec3 Quaternion::Angles() const {
    const glm::vec3 radians = glm::eulerAngles(ToGlm(*this));
    return Vec3{radians.x, radians.y, radians.z} / kRadiansPerDegree;
}

Quaternion Quaternion::operator*(Quaternion first) const {
    return FromGlm(ToGlm(*this) * ToGlm(first));
}

Vec3 Quaternion::operator*(Vec3 vector) const {
    const glm::vec3 turned = ToGlm(*this) * glm::vec3(vector.x, vector.y, vector.z);
    return {turned.x, turned.y, turned.z};
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    // Normalizing keeps rounding and near-linear blends from leaving a quaternion that is not of
    // unit length.
    return FromGlm(glm::normalize(glm::slerp(ToGlm(from), ToGlm(to), t)));
}

float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, hence `abs`; `min` keeps rounding from
    // pushing `acos` out of its domain. For 0 and 90 degrees about z the dot product is about
    // 0.707, whose arc cosine of 45 degrees doubles to 90.
    return 2 * std::acos(std::min(std::abs(glm::dot(ToGlm(a), ToGlm(b))), 1.0f)) / kRadiansPerDegree;
}

}  // namespace Engine
