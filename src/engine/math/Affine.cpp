/*
 * Builds the scale, rotate and move map and its inverse, with the images of the axes as the
 * columns of a matrix.
 */
#include "engine/math/Affine.h"

namespace Engine {

Affine Affine::Of(Vec3 position, Quaternion rotation, Vec3 scale) {
    Affine map{{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}, position};
    if (rotation != Quaternion{}) {
        map = {rotation * map.x, rotation * map.y, rotation * map.z, position};
    }
    return map;
}

Affine Affine::Inverse() const {
    const float determinant = Dot(x, Cross(y, z));
    // Zero, subnormal, infinite and NaN determinants all leave here, because the divisions below
    // need a normal one.
    if (!std::isnormal(determinant)) {
        return {{}, {}, {}, {}};
    }
    const Vec3 row0 = Cross(y, z) / determinant;
    const Vec3 row1 = Cross(z, x) / determinant;
    const Vec3 row2 = Cross(x, y) / determinant;
    Affine inverse{{row0.x, row1.x, row2.x}, {row0.y, row1.y, row2.y}, {row0.z, row1.z, row2.z}, {}};
    // With scale 2 and origin (4, 0, 0), the inverse has scale 0.5 and origin (-2, 0, 0), so 4
    // goes back to 0.
    inverse.origin = -inverse.Direction(origin);
    return inverse;
}

}  // namespace Engine
