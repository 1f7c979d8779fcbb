#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Lum {

class Attach;
class AvatarControl;
class Holder;
class Target;

/// Something that joins a rig. It finds the other pieces by name alone, following their targets and lending drawings to
/// their holders, so any of them can be exchanged for another of the same space.
class AvatarPiece : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AvatarPiece>& type);

    /// The rig above the piece, or empty.
    Engine::Ref<AvatarControl> GetAvatarControl() const { return avatarControl; }
    /// The node names from the rig's child down to the piece.
    std::string GetPath() const;

    /// Both do nothing outside a rig, and are safe to repeat.
    virtual void Embed();
    virtual void Separate();
    virtual void UpdateReferences();

    /// Covers the piece's own attaches and those in its submissions, wherever these are held. An attach that names a
    /// space which nothing occupies stays as it is.
    void AttachTargets();
    void DetachTargets();
    Engine::Ref<Target> GetTargetFor(const Attach& attach) const;
    /// Throws when the piece has no target of this name.
    Target& GetTarget(std::string_view name) const;

    /// The piece's holders of this name, with those inside the submissions that it has lent out.
    std::vector<Engine::Ref<Holder>> GetHolders(std::string_view name) const;
    /// These two fetch back and lend out the piece's own submissions.
    void CollectSubmissions();
    void SubmitSubmissions();
    /// These two take in and send home what other pieces address to this one.
    void AcquireSubmissions();
    void ReturnSubmissions();

protected:
    void WhenCreated() override { UpdateReferences(); }
    void WhenStarted() override { AttachTargets(); }
    void WhenParentChanged() override { UpdateReferences(); }
    void WhenDestroyed() override;

private:
    bool FindRig();
    std::vector<Engine::Ref<Attach>> AttachesWithTargets() const;

    Engine::Ref<AvatarControl> avatarControl;
};

}  // namespace Lum
