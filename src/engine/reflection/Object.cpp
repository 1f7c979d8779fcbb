/*
 * Numbers objects as they are constructed and finds the description of their dynamic class.
 */
#include "engine/reflection/Object.h"

#include <atomic>

#include "engine/reflection/Registry.h"

namespace Engine {

Object::Object() {
    // Atomic, so objects made on different threads still get different numbers; the first gets 1.
    static std::atomic<int> lastId = 0;
    instanceId = ++lastId;
}

const Type& Object::GetType() const {
    return Registry::Get(typeid(*this));
}

}  // namespace Engine
