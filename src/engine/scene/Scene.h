#pragma once

#include "engine/base/Shared.h"
#include "engine/scene/Node.h"

namespace Engine {

/// The live tree of nodes, and the keeper of their lifecycle: who is yet to start, who has repeating hooks, and who is
/// to be destroyed. There is one, `Shared<Scene>()`; a load replaces what is in it.
class Scene {
public:
    Scene();

    /// The hidden parent of the top nodes. Search from it to search the whole scene.
    Node& Root() { return root; }

    /// Lets a top node outlive scene loads.
    static void KeepAcrossLoads(Node& node) { node.survivesLoads = true; }

    /// Changes whenever a component is enabled or disabled or an active node's children change, so that what is
    /// derived from the tree's shape can be kept until then.
    std::uint64_t StructureVersion() const { return structureVersion; }

    /// Counts the changes that may alter what the screen shows, as they are made: nodes that move, show or hide,
    /// components enabled or disabled, texts, clips, particles and fades. Changes at or below a node that a looping
    /// mover moves are counted apart, since they are shown at that mover's pace. Not every member is counted as it is
    /// written (a colour, a sprite), so whoever skips drawing while the counts stand still must draw now and then.
    struct ShownChanges {
        std::uint64_t steady = 0;
        std::uint64_t looping = 0;
        /// Until when, on the unscaled clock, a fade changes the picture by itself.
        double fadingUntil = 0;
    };
    const ShownChanges& Changes() const { return changes; }
    void NoteShownChange(bool isLooping) { ++(isLooping ? changes.looping : changes.steady); }
    void NoteFadeUntil(double time) {
        changes.fadingUntil = std::max(changes.fadingUntil, time);
        ++changes.steady;
    }

    /// Destroys the present nodes and takes the children of `loaded` instead. Components of the types in `createFirst`
    /// are created ahead of all others, in that order.
    void Replace(std::unique_ptr<Node> loaded, std::span<const Type* const> createFirst);
    void Clear();

    // The steps of a frame, run by the `Runtime`.
    void StartNewcomers();
    void RunFixedStepHooks() { Run(fixedStep); }
    void RunFrameHooks() { Run(frame); }
    void RunLateFrameHooks() { Run(lateFrame); }
    void DestroyDue();
    void FreeDestroyed() { destroyed.clear(); }
    void AnnounceFocus(bool hasFocus);
    void AnnounceQuit();

private:
    friend class Component;
    friend class Node;
    friend void Destroy(Ref<Object>, float);
    friend void DestroyNow(Ref<Object>);

    /// The started and enabled components that override one repeating hook, in the order they became so.
    struct HookList {
        void (Component::*hook)();
        Component::Repeat Component::*standing;
        std::vector<Ref<Component>> components;
    };

    struct Doomed {
        Ref<Object> target;
        double due = 0;
    };

    /// All creates, then all enables and disables.
    static void RunDueHooks(std::span<const Ref<Component>> components);

    void NoteStructureChanged() {
        ++structureVersion;
        ++changes.steady;
    }
    void NoteEnabledChanged(Component& component);
    void Enlist(Component& component);
    void Run(HookList& list);
    void DestroyLater(Ref<Object> target, float delay);
    void DestroyNow(Ref<Object> target);
    void DestroyNode(Node& node);
    void DestroyComponent(Component& component);

    Node root{"Scene"};
    std::vector<Ref<Component>> newcomers;
    HookList fixedStep{&Component::EachFixedStep, &Component::fixedStepRepeat, {}};
    HookList frame{&Component::EachFrame, &Component::frameRepeat, {}};
    HookList lateFrame{&Component::EachLateFrame, &Component::lateFrameRepeat, {}};
    std::vector<Doomed> doomed;
    std::vector<std::unique_ptr<Object>> destroyed;
    std::uint64_t structureVersion = 0;
    ShownChanges changes;
};

/// The first component of a class or interface in the whole scene.
template <class T>
Ref<T> FindInScene(Include include = Include::ActiveOnly) {
    return Shared<Scene>().Root().FindBelow<T>(include);
}

template <class T>
std::vector<Ref<T>> FindAllInScene(Include include = Include::ActiveOnly) {
    return Shared<Scene>().Root().FindAllBelow<T>(include);
}

}  // namespace Engine
