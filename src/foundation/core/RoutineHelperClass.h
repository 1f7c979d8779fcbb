#pragma once

#include "engine/scene/Component.h"

namespace Core {

/// A component on which objects that are not components start their routines.
class RoutineHelperClass : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RoutineHelperClass>& type);

    static inline Engine::Ref<RoutineHelperClass> Instance;

private:
    void WhenStarted() override { Instance = this; }
};

}  // namespace Core
