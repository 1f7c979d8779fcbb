/*
 * Looks up an expression by type, first among sources and then in a plain list. A source that
 * gives null counts as no match, so the provider's own expression can still serve. An
 * ExpressionSetProvider hands its lookups on to the set that it refers to, and adds a priority.
 */
#include "profile/lum/ExpressionSet.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/ExpressionSource.h"

namespace Lum {

ULVARO_REGISTER(ExpressionSet);
ULVARO_REGISTER(ExpressionSetProvider);

void ExpressionValueProvider::Describe(Engine::TypeBuilder<ExpressionValueProvider>& type) {
    type.Field("priority", &ExpressionValueProvider::priority)
        .Field("expressions", &ExpressionValueProvider::expressions)
        .Field("sources", &ExpressionValueProvider::sources);
}

const Expression* ExpressionValueProvider::GetExpression(std::string_view type) const {
    const auto source = std::ranges::find(sources, type, &ExpressionSource::SourceName);
    // Asking may move the source's rotation on, so it is asked once per lookup.
    if (const Expression* given = source != sources.end() ? (*source)->GetExpression() : nullptr) {
        return given;
    }
    const auto own = std::ranges::find(expressions, type, &Expression::type);
    // Points into the vector, so it holds only until the list is next resized.
    return own != expressions.end() ? &*own : nullptr;
}

bool ExpressionValueProvider::HasExpression(std::string_view type) const {
    // Compares names alone, since asking a source would use up a turn.
    return std::ranges::count(sources, type, &ExpressionSource::SourceName) > 0 ||
           std::ranges::count(expressions, type, &Expression::type) > 0;
}

void ExpressionSet::Describe(Engine::TypeBuilder<ExpressionSet>& type) {
    type.Field("expressions", &ExpressionSet::expressions).Field("sources", &ExpressionSet::sources);
}

void ExpressionSetProvider::Describe(Engine::TypeBuilder<ExpressionSetProvider>& type) {
    type.Field("priority", &ExpressionSetProvider::priority)
        .Field("expressionSet", &ExpressionSetProvider::expressionSet);
}

}  // namespace Lum
