#pragma once

#include <span>
#include <vector>

#include "goods/wallet/Ware.h"
#include "goods/wallet/WareInventory.h"
#include "profile/lum/TraitValue.h"

namespace Lum {
class AvatarComponent;
}

/// What an avatar wears: one ware for each space, and the colours of its traits. It is saved with its owner.
class Look : public Engine::Tracked, public Lum::TraitProvider {
public:
    using Parts = std::vector<Engine::Ref<Lum::AvatarComponent>>;

    static void Describe(Engine::TypeBuilder<Look>& type);
    /// The ware is worn in a look.
    static bool HasLookContent(const Mercantile::Ware& ware);

    /// Gives an empty list the first default ware whose content is a `T`.
    template <class T>
    static void FillInDefaults(std::vector<Engine::Ref<Mercantile::Ware>>& wares,
                               const Mercantile::WareInventory& defaults) {
        if (const auto candidates = defaults.GetWares<T>(); wares.empty() && !candidates.empty()) {
            wares.push_back(candidates.front());
        }
    }

    /// A plain look that shares nothing with this one.
    Look Copy() const;

    Mercantile::WareInventory& Inventory() { return Stored().inventory; }
    const Mercantile::WareInventory& Inventory() const { return Stored().inventory; }
    const std::vector<Lum::TraitValue>& Traits() const { return Stored().traits; }

    /// The templates of the worn parts.
    virtual Parts GetAvatarComponents() const;
    /// Those of these templates that the look does not have.
    Parts GetInvalidComponents(Parts avatarComponents) const;

    /// A part takes the place of the one in its space.
    virtual void Equip(Mercantile::Ware& ware) { Inventory().AddWare(ware); }
    virtual void Unequip(Mercantile::Ware& ware) { Inventory().RemoveWare(ware); }
    bool IsEquipped(Mercantile::Ware& ware) const { return Inventory().HasWare(ware); }
    /// Equips the first default part of every empty space.
    void FillInDefaultWares(const Mercantile::WareInventory& defaultInventory);

    std::optional<Lum::TraitValue> GetTraitValue(std::string_view traitName) const override;
    void SetTraitValue(Lum::TraitValue traitValue);

protected:
    static bool FillsSpaceOf(const Parts& parts, const Lum::AvatarComponent& part);

    /// Set when this look is a view of another, whose wares and colours then stand for its own.
    Engine::Ref<Look> viewed;

private:
    Look& Stored() { return viewed ? *viewed : *this; }
    const Look& Stored() const { return viewed ? *viewed : *this; }

    Mercantile::WareInventory inventory = Mercantile::WareInventory::Equipped();
    std::vector<Lum::TraitValue> traits;
};

/// A view of a stored look in which default parts fill the empty spaces. Changes go to the stored look.
class EditableLook : public Look {
public:
    EditableLook(Look& look, const Mercantile::WareInventory& defaultInventory);

    Parts GetAvatarComponents() const override;

private:
    Parts defaultParts;
};
