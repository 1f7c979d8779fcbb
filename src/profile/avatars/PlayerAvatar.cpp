/*
 * Fills, swaps and empties one slot. `SetAvatar` parks the local player's rig in the stage's
 * holder, clears the slot, then fetches that rig back or instantiates a new one, and `BuildAvatar`
 * dresses it. A rig moves by a swap of two slots' contents, and the holder is a slot like the
 * others. Dressing waits for an active rig and is tried again when the slot is enabled or starts.
 */
#include "profile/avatars/PlayerAvatar.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Costume.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/BlendEnd.h"
#include "profile/lum/ExpressionManager.h"

ULVARO_REGISTER(PlayerAvatar);

void PlayerAvatar::Describe(Engine::TypeBuilder<PlayerAvatar>& type) {
    type.Field("avatarParent", &PlayerAvatar::avatarParent)
        .Field("backdropParent", &PlayerAvatar::backdropParent)
        .Field("buildPriority", &PlayerAvatar::buildPriority)
        .Field("currentProfile", &PlayerAvatar::currentProfile)
        .Field("avatarControl", &PlayerAvatar::avatarControl)
        .Field("backdrop", &PlayerAvatar::backdrop);
}

void PlayerAvatar::SetAvatar(Profile& profile) {
    if (HasAvatarLook(profile)) {
        return;
    }
    // Storing comes before clearing, which would destroy the rig. If the local player only changed
    // looks, the rig goes to the holder and straight back, then gets dressed anew.
    if (ShowsLocalPlayer()) {
        StorePlayerAvatar();
    }
    ClearAvatar();
    if (profile.IsLocalPlayer()) {
        RetrievePlayerAvatar();
    }
    if (!avatarControl) {
        ConstructFromAvatarView(profile.GetAvatarView());
    }
    SetCurrentProfile(profile);
    BuildAvatar();
}

bool PlayerAvatar::HasAvatar(const Profile& profile) const {
    return currentProfile == &profile;
}

void PlayerAvatar::BuildAvatar() {
    if (!currentProfile || !avatarControl || !avatarControl->GetNode().IsActiveInScene()) {
        return;
    }
    // A `Costume` dresses its rig from a look of its own; the profile's look would take those
    // parts off again.
    if (!avatarControl->GetNode().Find<Costume>()) {
        Dress(*avatarControl, currentProfile->CurrentLook(), buildPriority);
    }
}

void PlayerAvatar::SwitchAvatarViewWith(PlayerAvatar& other) {
    std::swap(avatarControl, other.avatarControl);
    std::swap(backdrop, other.backdrop);
    const Engine::Ref<Profile> former = currentProfile;
    SetCurrentProfile(other.currentProfile);
    other.SetCurrentProfile(former);
    TakeInContents();
    other.TakeInContents();
}

void PlayerAvatar::SetCurrentProfile(Engine::Ref<Profile> profile) {
    currentProfile = profile;
    // The id is copied, so when a reused profile gets another one, `HasAvatarLook` turns false and
    // `SetAvatar` rebuilds.
    currentLook = profile ? profile->LookId : "";
}

void PlayerAvatar::ClearAvatar() {
    DestroyAvatar();
    SetCurrentProfile(nullptr);
}

bool PlayerAvatar::HasAvatarLook(const Profile& profile) const {
    return HasAvatar(profile) && currentLook == profile.LookId;
}

bool PlayerAvatar::IsShowing() const {
    return Stage().ShowingMainPlayerAvatar() == this;
}

bool PlayerAvatar::IsShowingOnly() const {
    return Stage().ShowingOnePlayerAvatar() == this;
}

void PlayerAvatar::PlayExpression(std::string_view type, bool restart) const {
    if (avatarControl && avatarControl->GetNode().IsActiveInScene()) {
        avatarControl->GetExpressionManager()->Play(type, restart);
    }
}

PlayerAvatarSet& PlayerAvatar::Stage() const {
    // The stage switches its own node off for some pages, and a slot has to find it even then.
    return *GetNode().FindAbove<PlayerAvatarSet>(Engine::Include::Inactive);
}

bool PlayerAvatar::ShowsLocalPlayer() const {
    return currentProfile && currentProfile->IsLocalPlayer();
}

void PlayerAvatar::StorePlayerAvatar() {
    PlayerAvatar& holder = Stage().PlayerHolder();
    if (holder.HasAvatar()) {
        throw std::logic_error("Player avatar holder contains something its not supposed to.");
    }
    SwitchAvatarViewWith(holder);
}

void PlayerAvatar::RetrievePlayerAvatar() {
    PlayerAvatar& holder = Stage().PlayerHolder();
    if (holder.ShowsLocalPlayer()) {
        SwitchAvatarViewWith(holder);
    }
    // Leaves the holder empty, as the next `StorePlayerAvatar` throws if it still has a profile.
    holder.ClearAvatar();
}

void PlayerAvatar::ConstructFromAvatarView(const AvatarView& view) {
    avatarControl = Engine::Instantiate(*view.avatarControl, avatarParent);
    Lum::BlendEnd::normal.Apply(avatarControl->GetNode());
    backdrop = Engine::Instantiate(*view.GetBackdrop(), backdropParent);
}

// The references are not reset here; `SetAvatar` counts on the rig's reading as empty once its
// node is gone.
void PlayerAvatar::DestroyAvatar() {
    if (avatarControl) {
        Engine::DestroyNow(avatarControl->GetNode());
    }
    if (backdrop) {
        Engine::DestroyNow(backdrop->GetNode());
    }
}

// A swap exchanges just the references, so the nodes still have to move below this slot's own
// parents.
void PlayerAvatar::TakeInContents() {
    if (avatarControl) {
        avatarControl->GetNode().SetParent(avatarParent);
    }
    if (backdrop) {
        backdrop->GetNode().SetParent(backdropParent);
    }
}
