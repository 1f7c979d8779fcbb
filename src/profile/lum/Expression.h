#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Engine {
class Clip;
}

namespace Lum {

/// A clip of the rig, and the type by which the game asks for it, such as "Victor".
struct Expression {
    static void Describe(Engine::TypeBuilder<Expression>& builder);

    /// The name under which the clip is played.
    std::string AnimationName() const;

    std::string type;
    Engine::Ref<Engine::Clip> animationClip;
    float fadeInTime = 0.5f;
};

/// Offers expressions to a rig. Of those that have a type, the one of the highest priority is asked.
class ExpressionProvider {
public:
    virtual ~ExpressionProvider() = default;

    virtual int Priority() const = 0;
    /// Null when there is none. Asking moves a rotation on.
    virtual const Expression* GetExpression(std::string_view type) const = 0;
    virtual bool HasExpression(std::string_view type) const = 0;
};

}  // namespace Lum
