#pragma once

#include "engine/scene/Component.h"

namespace Tamsel {

/// The common base of the UI package's components.
class TamselComponent : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TamselComponent>& type);
};

}  // namespace Tamsel
