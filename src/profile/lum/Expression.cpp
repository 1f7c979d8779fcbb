/*
 * Describes an expression's fields and builds its playback name.
 */
#include "profile/lum/Expression.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"

namespace Lum {

void Expression::Describe(Engine::TypeBuilder<Expression>& builder) {
    builder.Field("type", &Expression::type)
        .Field("animationClip", &Expression::animationClip)
        .Field("fadeInTime", &Expression::fadeInTime);
}

std::string Expression::AnimationName() const {
    // "Victor" with a clip "Wave" gives "Victor_Wave", so types sharing a clip get separate names.
    return type + "_" + (animationClip ? animationClip->Name() : "null");
}

}  // namespace Lum
