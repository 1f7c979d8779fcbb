#pragma once

#include <string_view>
#include <vector>

#include "economy/shop/WarePreviewDisplay.h"
#include "profile/customization/ColorSelectSetDisplay.h"
#include "ui/framework/Page.h"

namespace Lum {
class AvatarComponent;
class AvatarControl;
}  // namespace Lum

/// Tries avatar parts on the stage's own avatar, without touching the look, and offers the colours of the part in the
/// space last shown.
class AvatarPreviewDisplay : public WarePreviewDisplay,
                             public Tamsel::Page::PageEndListener,
                             public ColorSelectSetDisplay::ColorChangedListener {
public:
    static void Describe(Engine::TypeBuilder<AvatarPreviewDisplay>& type);

    /// A second tap on the same part ends its try-on.
    void ShowWare(Mercantile::Ware& ware) override;
    void UpdateEquipped(Mercantile::Ware& ware) override;
    void UpdateUnequipped(Mercantile::Ware& ware) override;
    void ChangeCustomizationType() override;
    bool CanShowWare(const Mercantile::Ware& ware) const override;
    void OnPageEndStart(Tamsel::Page& page) override;
    void OnPageEndFinish(Tamsel::Page& /*page*/) override {}
    /// The shelf's tiles show their parts in the new colour.
    void OnColorChanged() override;

    bool IsPreviewing(const Lum::AvatarComponent& part) const;
    bool IsPreviewing(std::string_view space) const;
    void ClearPreviewing(std::string_view space);
    void ClearPreviewing();
    void Rebuild() { ClearPreviewing(); }

    const std::vector<Engine::Ref<Lum::AvatarComponent>>& Previewing() const { return previewingComponents; }

private:
    void WhenCreated() override;
    void WhenStarted() override;

    Lum::AvatarControl& Avatar();
    /// Dresses the stage's avatar in the look again, which takes off every part that is only tried on.
    void BuildFromLook();
    void ShowColorsOfSpace(std::string_view space);

    std::vector<Engine::Ref<Lum::AvatarComponent>> previewingComponents;
    Engine::Ref<Lum::AvatarControl> avatar;
    Engine::Ref<ColorSelectSetDisplay> colorSetDisplay;
    Engine::Ref<Lum::AvatarComponent> activeAvatarComponent;
    bool buildAtEnd = false;
    /// The space whose colours the swatches offer.
    std::string colorSpace;
};
