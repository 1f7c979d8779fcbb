#pragma once

#include <vector>

#include "engine/base/Device.h"
#include "engine/scene/Component.h"

/// Keeps its node only on the listed platforms or, with `exclude`, only on the others.
class PlatformSpecificDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlatformSpecificDisplay>& type);

private:
    void WhenCreated() override;

    bool exclude = false;
    std::vector<Engine::PlatformKind> platforms;
};
