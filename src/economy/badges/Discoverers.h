#pragma once

#include "engine/scene/Component.h"
#include "ui/widgets/Discoverable.h"

namespace Mercantile {
class Stock;
}

/// Keeps a "new" badge on a button or tab up to date with the player's record.
class Discoverer : public Engine::Component, public Discoverable::UndiscoveredProvider {
public:
    static void Describe(Engine::TypeBuilder<Discoverer>& type);

    Discoverable discoverable;

protected:
    void WhenEnabled() override { Refresher()(); }

    /// A closure that updates the badge, to be tied to this component.
    std::function<void()> Refresher();
};

/// Lit by avatar parts that the player has not seen; with a stock, by those that it could take and does not list.
class CustomizationDiscoverer : public Discoverer {
public:
    static void Describe(Engine::TypeBuilder<CustomizationDiscoverer>& type);

    bool HasUndiscovered() const override;

private:
    void WhenCreated() override;

    Engine::Ref<Mercantile::Stock> wareStock;
};

/// Holds a badge that is never lit.
class UndiscoveredHouser : public Discoverer {
public:
    static void Describe(Engine::TypeBuilder<UndiscoveredHouser>& type);

    bool HasUndiscovered() const override { return false; }

private:
    void WhenCreated() override;
};

/// Lit while a set of shards is complete and the player can pay to combine it.
class InventoryDiscoverer : public Discoverer {
public:
    static void Describe(Engine::TypeBuilder<InventoryDiscoverer>& type);

    bool HasUndiscovered() const override;

private:
    void WhenCreated() override;
};

/// Lit by powerups that the player has not looked at.
class PowerupDiscoverer : public Discoverer {
public:
    static void Describe(Engine::TypeBuilder<PowerupDiscoverer>& type);

    bool HasUndiscovered() const override;

private:
    void WhenCreated() override;
};
