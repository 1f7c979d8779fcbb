#pragma once

#include "engine/scene/Component.h"
#include "goods/wallet/Ware.h"

class CustomizeDisplay;

/// Beside a shelf, shows a ware that the player does not own yet: on the avatar, or on a stone.
class WarePreviewDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<WarePreviewDisplay>& type);

    virtual void ShowWare(Mercantile::Ware& ware) = 0;
    virtual void UpdateEquipChange() {}
    virtual void UpdateEquipped(Mercantile::Ware& /*ware*/) { UpdateEquipChange(); }
    virtual void UpdateUnequipped(Mercantile::Ware& /*ware*/) { UpdateEquipChange(); }
    virtual void ChangeCustomizationType() {}
    virtual bool CanShowWare(const Mercantile::Ware& ware) const = 0;

protected:
    void WhenCreated() override;

    Engine::Ref<CustomizeDisplay> customizeDisplay;
};
