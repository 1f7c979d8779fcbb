/*
 * Registers the component and settles which instance survives: creation claims the empty shared
 * reference, and start either keeps the claimant's node across loads or destroys a rival's.
 */
#include "foundation/core/DontDestroyData.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"

ULVARO_REGISTER(DontDestroyData);

void DontDestroyData::Describe(Engine::TypeBuilder<DontDestroyData>& /*type*/) {}

void DontDestroyData::WhenCreated() {
    if (!Instance) {
        Instance = this;
    }
}

void DontDestroyData::WhenStarted() {
    if (Instance == this) {
        Engine::Scene::KeepAcrossLoads(GetNode());
    } else {
        Engine::DestroyNow(GetNode());
    }
}
