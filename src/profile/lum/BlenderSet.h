#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Lum {

struct Blend;
class Blender;

/// Updates the blenders below it, in order. The first to reach a bone in a pass poses it from rest, and the others add
/// to that.
class BlenderSet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BlenderSet>& type);

    void UpdateBlenderSet();
    /// Poses the bones by the ratios as they stand, with no propagation.
    void UpdateBlenderSetWithDisplay();
    void UpdatePropagationBlenders() const;
    std::vector<Engine::Ref<Blender>> GetBlenders() const;
    void UpdateBlenders() { blenders = GetBlenders(); }

    /// The blend's bone has been posed in this pass.
    bool IsOverriden(const Blend& blend) const;
    void Override(const Blend& blend);

    /// The frames that a set which does not update all the time is still to update.
    int updateSteps = 0;

private:
    void WhenCreated() override { UpdateBlenders(); }
    void WhenStarted() override;
    void EachFrame() override;

    bool update = true;
    std::vector<Engine::Ref<Blender>> blenders;
    std::vector<Engine::Ref<Engine::Node>> originsOverriden;
};

/// Ties the blenders below it to their set.
class BlendManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BlendManager>& type);

    Engine::Ref<BlenderSet> BlendSet() const { return blendSet; }
    void UpdateBlenders();
    /// Some blender of the set has a ratio of its own.
    bool HasBlenders() const;

private:
    void WhenCreated() override { UpdateBlenders(); }

    Engine::Ref<BlenderSet> blendSet;
};

/// Marks a node that is to move smoothly even in a stepped animation.
class KeepSmoothOverStep : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<KeepSmoothOverStep>& type);
};

}  // namespace Lum
