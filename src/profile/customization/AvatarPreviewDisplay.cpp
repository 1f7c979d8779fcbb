/*
 * Tries parts on the rig in the stage's player slot without changing the stored look. `ShowWare`
 * puts a part on and notes it in `previewingComponents`; equipping, unequipping and the end of a
 * page go through `ClearPreviewing`, which takes trial parts off and has the slot dressed from the
 * look again. The swatches follow one space, kept in `colorSpace`.
 */
#include "profile/customization/AvatarPreviewDisplay.h"

#include "economy/shop/CustomizeDisplay.h"
#include "economy/shop/StockDisplay.h"
#include "engine/reflection/Reflect.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/customization/ColorSelectSetDisplay.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"

ULVARO_REGISTER(AvatarPreviewDisplay);

using Engine::Ref;

namespace {

PlayerAvatar& PlayerSlot() {
    return AvatarManager::Instance()->Stage().PlayerSlot();
}

}  // namespace

void AvatarPreviewDisplay::Describe(Engine::TypeBuilder<AvatarPreviewDisplay>& type) {
    type.Base<WarePreviewDisplay>()
        .Field("colorSetDisplay", &AvatarPreviewDisplay::colorSetDisplay)
        .Field("activeAvatarComponent", &AvatarPreviewDisplay::activeAvatarComponent, Engine::Unsaved{})
        .Field("buildAtEnd", &AvatarPreviewDisplay::buildAtEnd, Engine::Unsaved{});
}

void AvatarPreviewDisplay::WhenCreated() {
    WarePreviewDisplay::WhenCreated();
    // A display set in the field wins; otherwise one is sought below, and there may be none, hence
    // the checks elsewhere.
    if (!colorSetDisplay) {
        colorSetDisplay = GetNode().FindBelow<ColorSelectSetDisplay>(Engine::Include::Inactive);
    }
    if (colorSetDisplay) {
        colorSetDisplay->AddColorChangedListener(this);
    }
}

void AvatarPreviewDisplay::OnColorChanged() {
    if (customizeDisplay) {
        customizeDisplay->GetStockDisplay().UpdateWares();
    }
}

void AvatarPreviewDisplay::WhenStarted() {
    avatar = PlayerSlot().GetAvatarControl();
    for (const Ref<Tamsel::Page>& page : GetNode().FindAllAbove<Tamsel::Page>(Engine::Include::Inactive)) {
        page->AddPageEndListener(this);
    }
}

// Fetches the rig late if the slot had none at the start. `BuildFromLook` refreshes the cached
// reference as well, since the slot may have got another rig.
Lum::AvatarControl& AvatarPreviewDisplay::Avatar() {
    if (!avatar) {
        avatar = PlayerSlot().GetAvatarControl();
    }
    return *avatar;
}

bool AvatarPreviewDisplay::CanShowWare(const Mercantile::Ware& ware) const {
    return ware.HasContent<Lum::AvatarComponent>();
}

bool AvatarPreviewDisplay::IsPreviewing(const Lum::AvatarComponent& part) const {
    // The cast serves only to form a reference to compare with; the part is not changed through
    // it.
    return std::ranges::find(previewingComponents,
                             Ref<Lum::AvatarComponent>(const_cast<Lum::AvatarComponent*>(&part))) !=
           previewingComponents.end();
}

bool AvatarPreviewDisplay::IsPreviewing(std::string_view space) const {
    return std::ranges::any_of(previewingComponents,
                               [&](const Ref<Lum::AvatarComponent>& part) { return part && part->Space() == space; });
}

void AvatarPreviewDisplay::BuildFromLook() {
    PlayerSlot().BuildAvatar();
    avatar = PlayerSlot().GetAvatarControl();
    // The rebuild takes off every part that is not in the look, so nothing is on trial any more.
    previewingComponents.clear();
    // The swatches follow the part that now fills their space, as the one they showed may be gone.
    if (colorSetDisplay && !colorSpace.empty()) {
        ShowColorsOfSpace(colorSpace);
    }
}

void AvatarPreviewDisplay::ShowColorsOfSpace(std::string_view space) {
    colorSpace = space;
    if (colorSetDisplay) {
        colorSetDisplay->ShowColorsFor(avatar ? avatar->GetAvatarComponent(space) : nullptr);
    }
}

// Removes by hand just the part in this space, but the rebuild ends the trials in other spaces
// too. The list is emptied there and not in the loop, which is still walking it.
void AvatarPreviewDisplay::ClearPreviewing(std::string_view space) {
    for (const Ref<Lum::AvatarComponent>& part : previewingComponents) {
        if (part && part->Space() == space && avatar) {
            avatar->RemoveComponent(space);
        }
    }
    BuildFromLook();
}

void AvatarPreviewDisplay::ClearPreviewing() {
    for (const Ref<Lum::AvatarComponent>& part : previewingComponents) {
        if (part && avatar) {
            avatar->RemoveComponent(part->Space());
        }
    }
    BuildFromLook();
}

void AvatarPreviewDisplay::ShowWare(Mercantile::Ware& ware) {
    const Ref<Lum::AvatarComponent> part = ware.GetContent<Lum::AvatarComponent>();
    if (!part) {
        return;
    }
    // Asked before `ClearPreviewing` empties the list. Choosing a ware once finds false and puts
    // the part on; choosing it again finds true, so the rig is left in the plain look.
    const bool wasPreviewing = IsPreviewing(*part);
    const std::string space = part->Space();
    ClearPreviewing(space);
    if (wasPreviewing) {
        return;
    }
    Avatar().SetAvatarComponent(*part);
    ShowColorsOfSpace(space);
    previewingComponents.push_back(part);
}

void AvatarPreviewDisplay::UpdateEquipped(Mercantile::Ware& ware) {
    // The rebuild takes the part from the look; `ware` serves only to point the swatches at its
    // space.
    ClearPreviewing();
    if (const Ref<Lum::AvatarComponent> part = ware.GetContent<Lum::AvatarComponent>()) {
        ShowColorsOfSpace(part->Space());
    }
}

void AvatarPreviewDisplay::UpdateUnequipped(Mercantile::Ware& /*ware*/) {
    ClearPreviewing();
}

void AvatarPreviewDisplay::ChangeCustomizationType() {
    const Ref<Mercantile::Ware> current =
        customizeDisplay ? customizeDisplay->GetStockDisplay().GetCurrentWare() : nullptr;
    const Ref<Lum::AvatarComponent> part = current ? current->GetContent<Lum::AvatarComponent>() : nullptr;
    if (part) {
        // Called for its side effect: it fills `avatar`, which `ShowColorsOfSpace` reads directly,
        // passing null to the swatches when there is no rig.
        Avatar();
        ShowColorsOfSpace(part->Space());
    } else {
        // Forgotten so that a later `BuildFromLook` does not bring the old swatches back.
        colorSpace.clear();
        if (colorSetDisplay) {
            colorSetDisplay->ShowColorsFor(nullptr);
        }
    }
}

void AvatarPreviewDisplay::OnPageEndStart(Tamsel::Page& /*page*/) {
    // The rig belongs to the stage and not to this page, so trial parts must not stay on it.
    ClearPreviewing();
}
