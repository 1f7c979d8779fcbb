#pragma once

#include "engine/base/Listeners.h"
#include "engine/reflection/Forward.h"

namespace Engine {
class Node;
}

/// The "new" badge of a button or tab, held as a field by the component that decides it.
class Discoverable : public Engine::Tracked {
public:
    struct UndiscoveredProvider {
        virtual ~UndiscoveredProvider() = default;
        /// Whether something behind the badge has not been seen.
        virtual bool HasUndiscovered() const = 0;
    };

    static void Describe(Engine::TypeBuilder<Discoverable>& type);

    /// Shows the badge exactly when the provider says so.
    void UpdateDiscovery() const { SetUndiscovered(provider->HasUndiscovered()); }
    void UpdateDiscovery(const UndiscoveredProvider& newProvider);
    /// Harmless without a badge.
    void SetUndiscovered(bool undiscovered) const;

    /// A listener passes one discovery on to its own listeners, and then stops listening.
    void AddDiscoveryListener(Discoverable& listener) { listeners.Add(listener); }
    void RemoveDiscoveryListener(Discoverable& listener) { listeners.Remove(listener); }
    void TriggerDiscoveryListeners() { listeners.Trigger(&Discoverable::OnDiscovery, *this); }

private:
    void OnDiscovery(Discoverable& discoverable);

    Engine::Ref<Engine::Node> undiscoveredAlert;

    Engine::Listeners<Discoverable> listeners;
    Engine::Ref<const UndiscoveredProvider> provider;
};
