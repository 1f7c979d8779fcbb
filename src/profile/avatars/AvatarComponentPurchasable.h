#pragma once

#include "engine/scene/Component.h"
#include "goods/wallet/Ware.h"
#include "profile/avatars/Gender.h"

/// Makes an avatar part the content of a ware, and keeps a look to one part for each space.
class AvatarComponentPurchasable : public Engine::Component,
                                   public Mercantile::Ware::Content,
                                   public Mercantile::Ware::WareFilter {
public:
    static void Describe(Engine::TypeBuilder<AvatarComponentPurchasable>& type);

    std::string GetTag() const override { return tag; }
    /// In an inventory of what is worn, removes the other wares of this part's space.
    void OnAddWare(Mercantile::Ware& ware, Mercantile::WareInventory& inventory) override;

    /// Whom the part is made for; neutral suits all.
    Gender gender = Gender::Neutral;

private:
    std::string tag;
};
