#pragma once

#include "engine/scene/Component.h"

/// Keeps its node upright on the screen however its parents turn, so that a picture and its amount riding a turning
/// wheel stay readable.
class Upright : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Upright>& type);

private:
    void WhenEnabled() override { Straighten(); }
    void EachLateFrame() override { Straighten(); }

    void Straighten();
};
