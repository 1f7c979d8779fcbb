#pragma once

#include "engine/scene/Component.h"
#include "profile/lum/Expression.h"

namespace Engine {
class ClipPlayer;
}

namespace Lum {

class ExpressionSet;

/// Plays a rig's expressions by type, and returns to the default one after each.
class ExpressionManager : public Engine::Component {
public:
    static constexpr std::string_view kDefaultExpressionType = "Default";

    static void Describe(Engine::TypeBuilder<ExpressionManager>& type);

    /// An expression that is under way goes on, unless `overrideAnimation` starts it afresh.
    void Play(std::string_view type, bool overrideAnimation);
    void Play(std::string_view type) { Play(type, false); }
    /// Holds from the next expression on, until the rig is next shown.
    void ChangeDefaultTo(std::string_view type);
    /// From the provider of the highest priority that has the type, the rig's own set winning a tie. When there is none
    /// to be had, that is logged and the result is null.
    const Expression* GetExpression(std::string_view type) const;

    /// Makes even the blender sets that do not update all the time catch up.
    void InitializeBlenderSets() const;

private:
    void WhenEnabled() override;

    Engine::Node& Rig() const;
    Engine::ClipPlayer& Player() const;

    Engine::Ref<ExpressionSet> expressionSet;
    /// Lies in an asset, which outlives the rig.
    const Expression* defaultExpression = nullptr;
};

}  // namespace Lum
