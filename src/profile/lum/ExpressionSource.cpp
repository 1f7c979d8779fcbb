/*
 * Serves one type from several expressions, chosen by the rotation that content sets.
 * GetExpression turns away an empty list, then leaves the choice to one of three pickers, two of
 * which keep their place in the asset between calls.
 */
#include "profile/lum/ExpressionSource.h"

#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"

namespace Lum {

namespace {

std::size_t RandomIndex(std::size_t count) {
    return static_cast<std::size_t>(Engine::Random::Integer(0, static_cast<int>(count)));
}

}  // namespace

ULVARO_REGISTER(ExpressionSource);

void Describe(Engine::EnumBuilder<ExpressionSource::RotationType>& type) {
    type.Names({"Random", "RoundRobin", "NonRepeatingRandom"});
}

void ExpressionSource::Describe(Engine::TypeBuilder<ExpressionSource>& type) {
    type.Field("sourceName", &ExpressionSource::sourceName)
        .Field("rotation", &ExpressionSource::rotation)
        .Field("expressions", &ExpressionSource::expressions);
}

const Expression* ExpressionSource::GetExpression() {
    if (expressions.empty()) {
        return nullptr;
    }
    switch (rotation) {
        case RotationType::RoundRobin: return GetRoundRobin();
        case RotationType::NonRepeatingRandom: return GetNonRepeatingRandom();
        default: return GetRandom();
    }
}

const Expression* ExpressionSource::GetRandom() const {
    return &expressions[RandomIndex(expressions.size())];
}

const Expression* ExpressionSource::GetRoundRobin() {
    // The modulo relies on the check for an empty list in GetExpression. Three expressions come in
    // the order 1, 2, 0.
    roundRobinCounter = (roundRobinCounter + 1) % expressions.size();
    return &expressions[roundRobinCounter];
}

const Expression* ExpressionSource::GetNonRepeatingRandom() {
    const std::size_t choices = expressions.size() - (lastGiven ? 1 : 0);
    // A single expression is given on one call and withheld on the next, which also forgets it.
    if (choices == 0) {
        lastGiven.reset();
        return nullptr;
    }
    const std::size_t drawn = RandomIndex(choices);
    // Steps over the last one given. Of four with 1 given last, a draw of 0 stays 0, 1 becomes 2
    // and 2 becomes 3.
    lastGiven = lastGiven && drawn >= *lastGiven ? drawn + 1 : drawn;
    return &expressions[*lastGiven];
}

}  // namespace Lum
