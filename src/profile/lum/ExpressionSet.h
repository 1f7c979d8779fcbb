#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"
#include "profile/lum/Expression.h"

namespace Lum {

class ExpressionSource;

/// Expressions and sources, looked up by type. A source comes before an expression of the same type.
class ExpressionValueProvider : public ExpressionProvider {
public:
    static void Describe(Engine::TypeBuilder<ExpressionValueProvider>& type);

    int Priority() const override { return priority; }
    const Expression* GetExpression(std::string_view type) const override;
    bool HasExpression(std::string_view type) const override;

    int priority = 0;
    std::vector<Expression> expressions;
    std::vector<Engine::Ref<ExpressionSource>> sources;
};

/// The expressions of a rig, at priority 0.
class ExpressionSet : public Engine::Asset, public ExpressionValueProvider {
public:
    static void Describe(Engine::TypeBuilder<ExpressionSet>& type);
};

/// Lets a part bring expressions of its own to the rig.
class ExpressionSetProvider : public Engine::Component, public ExpressionProvider {
public:
    static void Describe(Engine::TypeBuilder<ExpressionSetProvider>& type);

    int Priority() const override { return priority; }
    const Expression* GetExpression(std::string_view type) const override { return expressionSet->GetExpression(type); }
    bool HasExpression(std::string_view type) const override { return expressionSet->HasExpression(type); }

private:
    int priority = 0;
    Engine::Ref<ExpressionSet> expressionSet;
};

}  // namespace Lum
