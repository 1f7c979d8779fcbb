#pragma once

#include <string_view>
#include <vector>

#include "profile/lum/AvatarComponentSet.h"

namespace Lum {

class AvatarComponent;
class ExpressionManager;
class TraitProvider;

/// The root of an avatar's rig, where parts are put on and taken off. It sees only what is active, so a hidden rig
/// must be shown before it is dressed.
class AvatarControl : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AvatarControl>& type);

    /// Puts an instance of the template in the place of whatever occupies its space. Gives the instance when it was
    /// there already, and otherwise the template. Throws, changing nothing, when the rig has no set for it.
    AvatarComponent& SetAvatarComponent(AvatarComponent& partTemplate);
    /// The first part that occupies the space.
    Engine::Ref<AvatarComponent> GetAvatarComponent(std::string_view space) const;
    std::vector<Engine::Ref<AvatarComponent>> GetAvatarComponents() const;
    Engine::Ref<AvatarComponentSet> GetAvatarComponentSet(AvatarComponentSet::Type type) const;
    const std::vector<Engine::Ref<AvatarComponent>>& AvatarComponentTemplates() const {
        return avatarComponentTemplates;
    }

    /// Removes the last part that occupies the space, unless another part depends on it.
    void RemoveComponent(std::string_view space);
    void RemoveComponentTemplate(const AvatarComponent& partTemplate);
    /// Takes the part and its dependencies off at once, though their nodes last until the frame ends.
    void DestroyComponent(AvatarComponent& part);
    bool HasDependencyProtection(const AvatarComponent& part) const;

    void EmbedAll();
    void SeparateAll();

    /// Empty for a rig that has none, or that has never been active.
    Engine::Ref<ExpressionManager> GetExpressionManager() const { return expressionManager; }
    bool IsBeingDestroyed() const { return beingDestroyed; }

    /// Where parts take their colours from when they are embedded.
    Engine::Ref<TraitProvider> traitProvider;

private:
    void WhenCreated() override;
    void WhenStarted() override { EmbedAll(); }
    void WhenDestroyed() override { beingDestroyed = true; }

    Engine::Ref<ExpressionManager> expressionManager;
    std::vector<Engine::Ref<AvatarComponent>> avatarComponentTemplates;
    bool beingDestroyed = false;
};

}  // namespace Lum
