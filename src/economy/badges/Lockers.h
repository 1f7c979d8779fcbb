#pragma once

#include "ui/widgets/LockerDisplay.h"

namespace Mercantile {
class Inventory;
}

/// Locked until the campaign has reached a level.
class LevelLockButtonDisplay : public LockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<LevelLockButtonDisplay>& type);

    void OnLevelUp() { UpdateDisplay(); }

private:
    bool OnShouldLock() override;
    /// The level to win: the one before the first that is open.
    std::string NoteArgument() const override;

    int minLevel = 0;
};

/// Locked until enough online duels are won.
class VictoryLockerButtonDisplay : public LockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<VictoryLockerButtonDisplay>& type);

private:
    bool OnShouldLock() override;
    std::string NoteArgument() const override;

    int minVictories = 0;
};

/// A lock that looks again whenever one of the player's inventories changes.
class OwnershipLockerDisplay : public LockerDisplay {
private:
    void WhenStarted() override;

    virtual Mercantile::Inventory& Watched() const = 0;
};

/// Locked until the player owns more avatar parts than the default ones.
class CustomizationLockerDisplay : public OwnershipLockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<CustomizationLockerDisplay>& type);

private:
    Mercantile::Inventory& Watched() const override;
    bool OnShouldLock() override;
};

/// Locked until the player owns a stone besides the default ones.
class StonesLockerDisplay : public OwnershipLockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<StonesLockerDisplay>& type);

private:
    Mercantile::Inventory& Watched() const override;
    bool OnShouldLock() override;
};

/// Locked until the player first holds a shard, and never again.
class StoneShardsLockerDisplay : public OwnershipLockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<StoneShardsLockerDisplay>& type);

private:
    Mercantile::Inventory& Watched() const override;
    bool OnShouldLock() override;
};

/// Locked until the player has a stack of powerups, even one that is used up.
class InventoryLockerDisplay : public OwnershipLockerDisplay {
public:
    static void Describe(Engine::TypeBuilder<InventoryLockerDisplay>& type);

private:
    Mercantile::Inventory& Watched() const override;
    bool OnShouldLock() override;
};
