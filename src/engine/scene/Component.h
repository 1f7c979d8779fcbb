#pragma once

#include <functional>

#include "engine/reflection/Object.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Node;

/// One piece of a node's behaviour. A class overrides the hooks that it needs; docs/architecture.md gives their order.
class Component : public Object {
public:
    using RootClass = Component;

    static void Describe(TypeBuilder<Component>& type);

    Node& GetNode() const { return *ownNode; }
    /// The node's name.
    const std::string& Name() const override;

    bool IsEnabled() const { return enabledFlag; }
    void SetEnabled(bool enabled);
    /// Enabled, on a node that is active in a scene.
    bool IsActiveAndEnabled() const;
    /// Whether it takes part in drawing, which the walk over the scene asks of every component of every node.
    bool IsDrawable() const { return isDrawable; }

    /// Runs the routine at once up to its first wait. It ends when it is stopped, or when the node is deactivated or
    /// this component destroyed; disabling the component leaves it running. Does nothing on an inactive node.
    RoutineHandle StartRoutine(Routine routine);
    /// Runs `work` after this much game time, as a routine: it may capture `this`.
    RoutineHandle RunAfter(float seconds, std::function<void()> work);
    void StopAllRoutines();

    Component() = default;

protected:
    /// For a component that takes part in drawing.
    struct Drawing {};
    explicit Component(Drawing /*drawing*/) : isDrawable(true) {}

    /// Once, when the node is first active, even if the component is disabled.
    virtual void WhenCreated() {}
    virtual void WhenEnabled() {}
    /// Once, before the first step or frame, and never inside the call that enabled the component.
    virtual void WhenStarted() {}
    virtual void WhenDisabled() {}
    /// Only for a component that was created. A parent hears it before its children.
    virtual void WhenDestroyed() {}
    /// The node, or one above it, has a new parent.
    virtual void WhenParentChanged() {}
    /// The node has gained or lost a child, or its children are in a new order.
    virtual void WhenChildrenChanged() {}
    virtual void WhenFocusChanged(bool /*hasFocus*/) {}
    virtual void WhenQuitting() {}

private:
    friend class Node;
    friend class Scene;

    /// The standing of the component in one of the scene's lists of repeating hooks.
    struct Repeat {
        bool isOverridden = true;
        bool isListed = false;
    };

    // These three are private so that no override can call them: reaching one tells the scene to stop calling.
    virtual void EachFixedStep() { fixedStepRepeat.isOverridden = false; }
    virtual void EachFrame() { frameRepeat.isOverridden = false; }
    virtual void EachLateFrame() { lateFrameRepeat.isOverridden = false; }

    /// Each runs the hooks that the component's present state is owed, if any, and so is safe to repeat or re-enter.
    void CreateIfDue();
    void SettleEnabled();
    void AnnounceDestruction();

    Node* ownNode = nullptr;
    bool enabledFlag = true;
    bool heardCreate = false;
    bool heardEnable = false;
    bool heardStart = false;
    bool isBeingDestroyed = false;
    bool mayHaveRoutines = false;
    bool isDrawable = false;
    Repeat fixedStepRepeat;
    Repeat frameRepeat;
    Repeat lateFrameRepeat;
};

}  // namespace Engine
