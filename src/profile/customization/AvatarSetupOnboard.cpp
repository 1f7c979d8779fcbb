/*
 * A tapped look button writes its look into the player's current slot, rebuilds the stage avatar
 * and tells the manager, which activates the `validConfirm` node. A tapped colour activates the
 * same node. Confirming offers the swatches of the "Face" part, completes the current onboarding
 * step and deactivates the node, so the next step waits for a choice of its own.
 */
#include "profile/customization/AvatarSetupOnboard.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/lum/AvatarControl.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/onboarding/Onboard.h"

ULVARO_REGISTER(GenderAvatarOnboardButton);
ULVARO_REGISTER(AvatarSetupOnboardManager);

using Engine::Ref;

void GenderAvatarOnboardButton::Describe(Engine::TypeBuilder<GenderAvatarOnboardButton>& type) {
    type.Field("look", &GenderAvatarOnboardButton::look).Method("OnSelect", &GenderAvatarOnboardButton::OnSelect);
}

void GenderAvatarOnboardButton::OnSelect() {
    // A button without a look also tells no listener, so it cannot unlock the confirm.
    if (!look) {
        return;
    }
    PlayerProfile& player = CharacterManager::Player();
    // The look has to be in its slot before the avatar is built, and listeners hear last, when
    // both are done. `at` throws when the index is outside the slots.
    player.looks.at(static_cast<std::size_t>(player.lookIndex)) = look;
    AvatarManager::Instance()->Stage().PlayerSlot().BuildAvatar();
    TriggerGenderSelectedListeners();
}

void AvatarSetupOnboardManager::Describe(Engine::TypeBuilder<AvatarSetupOnboardManager>& type) {
    type.Field("onboard", &AvatarSetupOnboardManager::onboard)
        .Field("genderPage", &AvatarSetupOnboardManager::genderPage)
        .Field("validConfirm", &AvatarSetupOnboardManager::validConfirm)
        .Method("OnTapConfirm", &AvatarSetupOnboardManager::OnTapConfirm);
}

void AvatarSetupOnboardManager::WhenCreated() {
    // Inactive nodes are searched too, so swatches and buttons on a page that is still hidden get
    // their listener here.
    colorSelectSetDisplay = GetNode().FindBelow<ColorSelectSetDisplay>(Engine::Include::Inactive);
    genderButtons = GetNode().FindAllBelow<GenderAvatarOnboardButton>(Engine::Include::Inactive);
    if (colorSelectSetDisplay) {
        colorSelectSetDisplay->AddColorChangedListener(this);
    }
    for (const Ref<GenderAvatarOnboardButton>& button : genderButtons) {
        button->AddGenderSelectedListener(this);
    }
}

void AvatarSetupOnboardManager::OnGenderSelected() {
    validConfirm->SetActive(true);
}

void AvatarSetupOnboardManager::OnColorChanged() {
    validConfirm->SetActive(true);
}

Tamsel::ButtonAnimatable::Status AvatarSetupOnboardManager::GetStatus() {
    return validConfirm && validConfirm->IsActiveInScene() ? Tamsel::ButtonAnimatable::Status::Normal
                                                           : Tamsel::ButtonAnimatable::Status::Disabled;
}

void AvatarSetupOnboardManager::OnTapConfirm() {
    // The tap checks the node itself, so a second tap after a confirm does nothing until another
    // choice is made.
    if (!validConfirm || !validConfirm->IsActiveInScene()) {
        return;
    }
    if (colorSelectSetDisplay) {
        const Ref<Lum::AvatarControl> rig = AvatarManager::Instance()->Stage().PlayerSlot().GetAvatarControl();
        // Without an avatar this passes null, which clears the swatches.
        colorSelectSetDisplay->ShowColorsFor(rig ? rig->GetAvatarComponent("Face") : nullptr);
    }
    if (onboard) {
        onboard->CompleteCurrentStep();
    }
    validConfirm->SetActive(false);
}
