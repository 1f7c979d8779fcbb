#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Lum {
class AvatarControl;
}
class Backdrop;
class PlayerAvatarSet;
class Profile;
struct AvatarView;

/// One slot of the stage: the rig and backdrop of the profile that it shows. The local player's rig is never made anew;
/// it waits in the stage's holder while its slot shows someone else.
class PlayerAvatar : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlayerAvatar>& type);

    /// Does nothing when the slot has this profile with the same look id.
    void SetAvatar(Profile& profile);
    /// Dresses the rig in the profile's present look, unless it has a `Costume`. A hidden slot does so when it is next
    /// shown.
    void BuildAvatar();
    void SwitchAvatarViewWith(PlayerAvatar& other);
    /// Names the profile that the slot's rig stands for, without building anything.
    void SetCurrentProfile(Engine::Ref<Profile> profile);
    void ClearAvatar();

    bool HasAvatar() const { return static_cast<bool>(currentProfile); }
    bool HasAvatar(const Profile& profile) const;
    /// The profile of online opponents is reused, and only its look id tells them apart.
    bool HasAvatarLook(const Profile& profile) const;
    bool IsShowing() const;
    bool IsShowingOnly() const;

    Engine::Ref<Lum::AvatarControl> GetAvatarControl() const { return avatarControl; }
    /// Does nothing while the slot is empty or hidden.
    void PlayExpression(std::string_view type, bool restart = false) const;

private:
    void WhenEnabled() override { BuildAvatar(); }
    void WhenStarted() override { BuildAvatar(); }

    PlayerAvatarSet& Stage() const;
    bool ShowsLocalPlayer() const;
    void StorePlayerAvatar();
    void RetrievePlayerAvatar();
    void ConstructFromAvatarView(const AvatarView& view);
    void DestroyAvatar();
    void TakeInContents();

    Engine::Ref<Engine::Node> avatarParent;
    Engine::Ref<Engine::Node> backdropParent;
    std::vector<std::string> buildPriority{"Body"};
    Engine::Ref<Profile> currentProfile;
    std::string currentLook;
    Engine::Ref<Lum::AvatarControl> avatarControl;
    Engine::Ref<Backdrop> backdrop;
};
