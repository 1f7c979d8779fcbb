#pragma once

#include "profile/lum/AvatarComponentSet.h"
#include "profile/lum/AvatarPiece.h"

namespace Lum {

/// A part of an avatar, such as a face or a hat. It occupies a named space, which it keeps until another part of that
/// space is put on the rig. The class serves for the template and for the instances made from it.
class AvatarComponent : public AvatarPiece {
public:
    static void Describe(Engine::TypeBuilder<AvatarComponent>& builder);

    AvatarComponentSet::Type SetType() const { return type; }
    /// One name, or several separated by blanks.
    const std::string& Space() const { return space; }
    std::vector<std::string> Spaces() const;
    /// Ignores case and surrounding blanks. The query is one name: if it holds a blank it matches nothing.
    bool OccupiesSpace(std::string_view query) const;

    /// The template that this instance was made from; empty for a part that was built into its rig.
    Engine::Ref<AvatarComponent> Template() const { return madeFrom; }
    /// Makes an instance of this template, which takes the template's placement as its place in the world.
    AvatarComponent& InstantiateBelow(Engine::Node& parent);

    std::vector<Engine::Ref<AvatarComponent>> GetDependencies() const;
    void UnpackDependencies();
    void PackDependencies();

    /// Also takes the rig's colours and links up with its blenders.
    void Embed() override;
    void UpdateTraits();
    void UpdatePropagationBlenders();

private:
    void WhenCreated() override;

    AvatarComponentSet::Type type = AvatarComponentSet::Type::Feature;
    std::string space;
    Engine::Ref<AvatarComponent> madeFrom;
};

}  // namespace Lum
