#pragma once

#include <optional>
#include <vector>

#include "engine/content/Asset.h"
#include "profile/lum/Expression.h"

namespace Lum {

/// Several expressions that take turns at serving one type. All rigs that use the source share its turns.
class ExpressionSource : public Engine::Asset {
public:
    enum class RotationType { Random, RoundRobin, NonRepeatingRandom };

    static void Describe(Engine::TypeBuilder<ExpressionSource>& type);

    const std::string& SourceName() const { return sourceName; }
    /// Null when the rotation has none to give.
    const Expression* GetExpression();

private:
    const Expression* GetRandom() const;
    /// Begins with the second.
    const Expression* GetRoundRobin();
    const Expression* GetNonRepeatingRandom();

    std::string sourceName;
    RotationType rotation = RotationType::Random;
    std::vector<Expression> expressions;
    std::size_t roundRobinCounter = 0;
    std::optional<std::size_t> lastGiven;
};

void Describe(Engine::EnumBuilder<ExpressionSource::RotationType>& type);

}  // namespace Lum
