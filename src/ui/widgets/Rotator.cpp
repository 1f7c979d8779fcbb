#include "ui/widgets/Rotator.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kFullTurn = 360;

}  // namespace

ULVARO_REGISTER(Rotator);

void Rotator::Describe(Engine::TypeBuilder<Rotator>& type) {
    type.Field("randomStartRotation", &Rotator::randomStartRotation)
        .Field("degrees", &Rotator::degrees)
        .Field("rotationPerSecond", &Rotator::rotationPerSecond)
        .Field("degreesPerSecond", &Rotator::degreesPerSecond);
}

void Rotator::WhenEnabled() {
    if (randomStartRotation) {
        Turn(static_cast<float>(Engine::Random::Integer(0, kFullTurn)));
    }
}

void Rotator::EachFixedStep() {
    Turn((degrees ? degreesPerSecond : rotationPerSecond * kFullTurn) * Engine::Time::kFixedStep);
}

void Rotator::Turn(float angle) {
    // Kept within one turn, or a long run would lose the precision that a small step needs.
    GetNode().SetLocalAngle(std::fmod(GetNode().LocalAngle() + angle, float{kFullTurn}));
}
