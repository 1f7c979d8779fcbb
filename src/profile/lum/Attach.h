#pragma once

#include <vector>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "profile/lum/BlendEnd.h"
#include "profile/lum/BlendEndRecorder.h"

namespace Lum {

class Target;

/// Hears that an attach follows something new, which changes the order in which attaches must move.
class InfluencerChangeListener {
public:
    virtual ~InfluencerChangeListener() = default;
    virtual void OnInfluencerChange() = 0;
};

/// Makes its node follow a node of another part. It remembers the target by name and space, so the link survives the
/// exchange of that part, and it moves after the attaches that move its target, so it is never a frame late.
class Attach : public Engine::Component, public InfluencerChangeListener, public BlendEndRecorder::AntiRecorder {
public:
    using InfluencerChangeListener = Lum::InfluencerChangeListener;

    static void Describe(Engine::TypeBuilder<Attach>& type);

    /// Throws for the attach's own node, and for one that follows this attach in turn.
    void AttachTo(Engine::Node& node);
    /// Does nothing for an empty target.
    void AttachTo(Engine::Ref<Target> anchor);
    /// The target's name and space are kept, for the next embedding.
    void Detach();
    bool IsAttached() const { return static_cast<bool>(attachTo); }

    bool HasTarget() const { return !target.empty(); }
    const std::string& TargetName() const { return target; }
    const std::string& TargetSpace() const { return targetAvatarComponent; }

    /// Moves the node to where its target now is.
    void Sync();
    /// This attach, then those that move its target, nearest first. Empty while it is detached.
    std::vector<Engine::Ref<Attach>> GetInfluencingAttaches();

    void AddInfluencerChangeListener(Engine::Ref<InfluencerChangeListener> listener) { listeners.Add(listener); }
    void RemoveInfluencerChangeListener(Engine::Ref<InfluencerChangeListener> listener) { listeners.Remove(listener); }
    void OnInfluencerChange() override { UpdateInfluencerList(); }
    bool DoNotRecord() const override { return true; }

private:
    void WhenEnabled() override { DeclareAttached(); }
    void WhenStarted() override { UpdateInfluencerList(); }
    void WhenDisabled() override { RemoveHiddenName(); }
    void WhenDestroyed() override;
    void WhenParentChanged() override;
    void EachFrame() override { syncedForFrame = false; }
    void EachLateFrame() override { SyncWithInfluencers(); }

    void OnChangeAttachTo();
    void PlaceAttachPoint();
    void SyncWithInfluencers();
    /// `walked` holds the attaches that led here; meeting one again ends the walk.
    void AppendChain(std::vector<Engine::Ref<Attach>>& chain, std::vector<const Attach*> walked);
    void UpdateInfluencerList();
    void TriggerInfluencerChangeListeners() const;
    void CheckAttachmentValidity();
    void CheckAttachPath();
    void DeclareAttached();
    void RemoveHiddenName();

    Engine::Ref<Engine::Node> attachTo;
    BlendAffect affect = BlendAffect::All;
    BlendEnd offset;
    /// The offset's location grows with the target.
    bool scaleOffset = false;
    std::string target;
    std::string targetAvatarComponent;

    Engine::Ref<Engine::Node> lAttachTo;
    /// A child of `attachTo`, at the offset.
    Engine::Ref<Engine::Node> attachable;
    /// In the order in which they move, this attach last.
    std::vector<Engine::Ref<Attach>> influencers;
    Engine::Listeners<InfluencerChangeListener> listeners;
    bool syncedForFrame = false;
};

}  // namespace Lum
