#include "engine/reflection/Reflect.h"
#include "engine/scene/Component.h"

namespace Tamsel {

/// Marks a node that holds effects. It does nothing; the `Effector` shows them.
class EffectManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EffectManager>& /*type*/) {}
};

ULVARO_REGISTER(EffectManager);

}  // namespace Tamsel
