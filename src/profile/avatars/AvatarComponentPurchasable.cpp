/*
 * Reacts to a ware being added by clearing its space of other parts, but only in an inventory
 * tagged "equipped"; others may hold many parts for one space.
 */
#include "profile/avatars/AvatarComponentPurchasable.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "goods/wallet/WareInventory.h"
#include "profile/lum/AvatarComponent.h"

ULVARO_REGISTER(AvatarComponentPurchasable);

void AvatarComponentPurchasable::Describe(Engine::TypeBuilder<AvatarComponentPurchasable>& type) {
    type.Field("tag", &AvatarComponentPurchasable::tag).Field("gender", &AvatarComponentPurchasable::gender);
}

void AvatarComponentPurchasable::OnAddWare(Mercantile::Ware& ware, Mercantile::WareInventory& inventory) {
    if (!inventory.HasTag("equipped")) {
        return;
    }
    const std::string& space = GetNode().Find<Lum::AvatarComponent>()->Space();
    for (const auto& worn : inventory.GetWares<Lum::AvatarComponent>()) {
        // The ware just added is passed over, as its own space matches too.
        if (worn != &ware && worn->GetContent<Lum::AvatarComponent>()->Space() == space) {
            inventory.RemoveWare(worn);
        }
    }
}
