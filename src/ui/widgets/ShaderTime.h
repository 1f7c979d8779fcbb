#pragma once

#include "engine/scene/Component.h"

/// Gives materials a clock, as the shader value "_ShaderTime". It runs on unscaled time.
class ShaderTime : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ShaderTime>& type);

private:
    void EachFrame() override;
};
