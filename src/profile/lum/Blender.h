#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "profile/lum/Blend.h"

namespace Lum {

class BlendManager;

/// One number that poses several bones, such as "Joy". Clips drive the blenders of the rig, and a part follows them
/// with blenders named "Propagate Joy" and so on, so every face can smile in its own way.
class Blender : public Engine::Component {
public:
    /// Two blenders, named "... Horizontal" and "... Vertical", that steer one thing in a plane.
    struct Blender2D {
        Engine::Ref<Blender> Other(const Blender& blender) const;

        Engine::Ref<Blender> horizontal;
        Engine::Ref<Blender> vertical;
    };

    static void Describe(Engine::TypeBuilder<Blender>& type);

    /// Exchanges the ratio with the linked blender, and poses the bones. Its set calls this.
    void UpdateBlender();
    void DisplayBlendTransforms() const;
    void DisplayDefaultTransforms() const;
    void SetCurrentTransformsAsDefaultTransforms();

    /// Its name begins with the propagation keyword.
    bool IsPropagated() const;
    /// The blender of the rig that the rest of its name names, in any letter case.
    Engine::Ref<Blender> GetPropagationBlender() const;
    void UpdatePropagationBlender() { propagator = GetPropagationBlender(); }
    std::optional<Blender2D> GetBlender2D();

    void WhenLoaded() override;

    std::string name = "Blender";
    float ratio = 0.5f;
    std::vector<Blend> blends;
    bool displayBlended = true;
    /// Gives its ratio to the linked blender instead of taking that one's.
    bool activePropagator = false;
    Engine::Ref<BlendManager> blendManager;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    void PropagateBlendValue();
    /// The rig, or the top of the tree outside one.
    Engine::Node& GetBlendControl() const;

    std::string propagationKeyword = "Propagate ";
    Engine::Ref<Blender> propagator;
    std::string lName;
};

}  // namespace Lum
