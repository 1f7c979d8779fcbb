/*
 * Switches the badge by what the provider answers, and passes discoveries along a chain of
 * listeners.
 */
#include "ui/widgets/Discoverable.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

void Discoverable::Describe(Engine::TypeBuilder<Discoverable>& type) {
    type.Field("undiscoveredAlert", &Discoverable::undiscoveredAlert);
}

// Keeps the provider for later calls of the overload without arguments, which needs one to have
// been given.
void Discoverable::UpdateDiscovery(const UndiscoveredProvider& newProvider) {
    provider = newProvider;
    UpdateDiscovery();
}

void Discoverable::SetUndiscovered(bool undiscovered) const {
    if (undiscoveredAlert) {
        undiscoveredAlert->SetActive(undiscovered);
    }
}

void Discoverable::OnDiscovery(Discoverable& discoverable) {
    discoverable.RemoveDiscoveryListener(*this);
    TriggerDiscoveryListeners();
}
