#pragma once

#include "engine/scene/Component.h"

/// Turns its node steadily, anticlockwise for a positive speed. It counts as a looping mover, shown often enough that
/// each frame turns it by a few degrees at most.
class Rotator : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Rotator>& type);

    /// How many frames a second a turn at this speed is shown at.
    static float PaceOf(float degreesPerSecond);

private:
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFixedStep() override;

    void Turn(float angle);

    bool randomStartRotation = false;
    /// Chooses between the two speeds.
    bool degrees = true;
    float rotationPerSecond = 1;
    float degreesPerSecond = 1;
    /// The pace that it counted itself at, to take the same away.
    float countedPace = 0;
};
