#pragma once

#include "engine/scene/Component.h"

/// Turns its node steadily, anticlockwise for a positive speed.
class Rotator : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Rotator>& type);

private:
    void WhenEnabled() override;
    void EachFixedStep() override;

    void Turn(float angle);

    bool randomStartRotation = false;
    /// Chooses between the two speeds.
    bool degrees = true;
    float rotationPerSecond = 1;
    float degreesPerSecond = 1;
};
