#include "foundation/core/Pooler.h"

#include "foundation/core/Pool.h"

namespace Zezideda {

Zezideda::Pool& Pooler::Pool() {
    if (!Zezideda::Pool::Instance) {
        throw std::logic_error("There is no Pool object in the scene.");
    }
    return *Zezideda::Pool::Instance;
}

Engine::Ref<Engine::Node> Pooler::Instantiate(const Engine::Node& original, Engine::Ref<Engine::Node> parent) {
    return Pool().InstanceGet(original, parent);
}

void Pooler::Destroy(Engine::Ref<Engine::Node> instance) {
    Pool().InstanceReturn(instance);
}

void Pooler::Destroy(Engine::Ref<Engine::Node> instance, float delay) {
    Pool().CallDestroyAfter(instance, delay);
}

}  // namespace Zezideda
