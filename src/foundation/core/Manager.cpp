/*
 * Finds a manager by a caller's predicate, which lets the Manager template supply the type test
 * while the scene walk stays here.
 */
#include "foundation/core/Manager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"

void ManagerBase::Describe(Engine::TypeBuilder<ManagerBase>& /*type*/) {}

ManagerBase* ManagerBase::Search(bool (*matches)(ManagerBase&)) {
    for (const auto& manager : Engine::FindAllInScene<ManagerBase>()) {
        if (matches(*manager)) {
            return manager.Get();
        }
    }
    return nullptr;
}
