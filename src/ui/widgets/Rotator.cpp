#include "ui/widgets/Rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kFullTurn = 360;
/// The most that a shown frame turns by, in degrees...
constexpr float kDegreesAFrame = 5;
/// ...unless that would take more frames a second than this, the rate at which the game steps at rest. The pace is
/// a whole share of it, so that the frames that show the turn keep an even beat.
constexpr float kFastestPace = 20;

}  // namespace

ULVARO_REGISTER(Rotator);

void Rotator::Describe(Engine::TypeBuilder<Rotator>& type) {
    type.Field("randomStartRotation", &Rotator::randomStartRotation)
        .Field("degrees", &Rotator::degrees)
        .Field("rotationPerSecond", &Rotator::rotationPerSecond)
        .Field("degreesPerSecond", &Rotator::degreesPerSecond);
}

float Rotator::PaceOf(float degreesPerSecond) {
    const float wanted = std::abs(degreesPerSecond) / kDegreesAFrame;
    if (wanted <= Engine::Node::kAmbientPace) {
        return Engine::Node::kAmbientPace;
    }
    return kFastestPace / std::max(std::floor(kFastestPace / wanted), 1.0f);
}

void Rotator::WhenEnabled() {
    if (randomStartRotation) {
        Turn(static_cast<float>(Engine::Random::Integer(0, kFullTurn)));
    }
    countedPace = PaceOf(degrees ? degreesPerSecond : rotationPerSecond * kFullTurn);
    GetNode().CountLoopingMover(true, countedPace);
}

void Rotator::WhenDisabled() {
    GetNode().CountLoopingMover(false, countedPace);
}

void Rotator::EachFixedStep() {
    Turn((degrees ? degreesPerSecond : rotationPerSecond * kFullTurn) * Engine::Time::kFixedStep);
}

void Rotator::Turn(float angle) {
    // Kept within one turn, or a long run would lose the precision that a small step needs.
    GetNode().SetLocalAngle(std::fmod(GetNode().LocalAngle() + angle, float{kFullTurn}));
}
