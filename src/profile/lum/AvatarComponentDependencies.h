#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Lum {

class AvatarComponent;

/// The further parts that a part brings onto the rig, and that leave with it: a body brings its arms.
class AvatarComponentDependencies : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AvatarComponentDependencies>& type);

    const std::vector<Engine::Ref<AvatarComponent>>& Dependencies() const { return dependencies; }

    /// Makes the dependencies siblings of their owner, instantiating those that are still templates.
    void JustUnpackDependencies();
    /// The same, and embeds them.
    void UnpackDependencies();
    /// The inverse: what was made from a template is destroyed, and the rest waits inside the owner.
    void PackDependencies();

private:
    Engine::Node& DependencyParent();

    std::vector<Engine::Ref<AvatarComponent>> dependencies;
    std::vector<Engine::Ref<AvatarComponent>> templateDependencies;
    Engine::Ref<Engine::Node> dependencyParent;
};

}  // namespace Lum
