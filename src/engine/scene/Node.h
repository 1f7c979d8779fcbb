#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Affine.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rect;

/// Which nodes a search looks at. In a template, whose nodes are in no scene, a node's own flag decides.
enum class Include { ActiveOnly, Inactive };

/// Which placement a node keeps when it gets a new parent.
enum class Keep { Local, World };

/// A named place in a scene or template: a transform, ordered children, and the components that give it behaviour.
class Node final : public Object {
public:
    static void Describe(TypeBuilder<Node>& type);
    /// A new active node, last below `parent`, or at the top of the scene without one.
    static Node& Create(std::string_view name, Ref<Node> parent = {});

    /// A node outside any scene, as the root of a tree that is being built.
    explicit Node(std::string_view name);
    ~Node() override;

    const std::string& Name() const override { return name; }
    /// Throws for a name that holds "-", "/" or "|<", which separate names in paths.
    void SetName(std::string_view newName);
    /// The names from the top of the tree down to this node, joined by "/".
    std::string Path() const;

    bool IsActive() const { return isActive; }
    /// This node and all above it are active, and they are in the scene.
    bool IsActiveInScene() const { return isActiveInScene; }
    /// Runs the create, enable or disable hooks at and below the node before it returns.
    void SetActive(bool active);
    /// False for the nodes of a template.
    bool IsInScene() const;

    /// Empty at the top of a scene or template.
    Ref<Node> Parent() const;
    /// Makes this the last child of `newParent`, or a top node of the scene. Does nothing for the present parent.
    void SetParent(Ref<Node> newParent, Keep keep = Keep::Local);
    int SiblingIndex() const;
    /// An index outside the siblings means the nearest end.
    void SetSiblingIndex(int index);
    void MoveToFirst() { SetSiblingIndex(0); }
    void MoveToLast();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node& Child(int index) const { return *children.at(static_cast<std::size_t>(index)); }
    /// A copy of the list, so children may come and go while it is walked.
    std::vector<Ref<Node>> Children() const;
    /// True for `ancestor` itself too.
    bool IsBelow(const Node& ancestor) const;
    /// Follows names, "." and ".." joined by "/". Empty when there is no such node.
    Ref<Node> FindPath(std::string_view path) const;
    /// The nodes at or below this one, inactive ones too, whose path ends in these whole names.
    std::vector<Ref<Node>> FindAllByPathEnd(std::string_view end) const;

    /// Something that loops on and on, as scenery sways or a globe turns, moves this node. What lies below it may be
    /// shown at the pace that its movers ask for, in frames a second, which for slow scenery is `kAmbientPace`. Each
    /// mover adds itself once, and takes itself away with the same pace when it stops.
    void CountLoopingMover(bool starts, float pace = kAmbientPace);
    bool HasLoopingMover() const { return !loopingPaces.empty(); }
    /// The fastest pace that its looping movers ask for, or 0 when there are none.
    /// Counts a change of this node, or of what it shows, that may alter the screen, when it is in the scene: apart
    /// from others when a looping mover moves it or a node above it (`Scene::Changes`).
    void NoteShownChange() const;
    float LoopingPace() const {
        float fastest = 0;
        for (const float pace : loopingPaces) {
            fastest = std::max(fastest, pace);
        }
        return fastest;
    }
    /// Slow looping motion, such as swaying scenery, looks much the same shown this many times a second, and each frame
    /// costs a software renderer dearly.
    static constexpr float kAmbientPace = 2.5f;

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);
    Quaternion LocalRotation() const { return rotation; }
    void SetLocalRotation(Quaternion newRotation);
    /// In degrees. Angles that were set as angles read back unchanged.
    Vec3 LocalAngles() const { return angles ? *angles : rotation.Angles(); }
    void SetLocalAngles(Vec3 degrees);
    /// The angle about z alone.
    float LocalAngle() const { return LocalAngles().z; }
    void SetLocalAngle(float degrees);
    Vec3 LocalScale() const { return scale; }
    void SetLocalScale(Vec3 newScale) {
        if (scale != newScale) {
            scale = newScale;
            NoteShownChange();
        }
    }

    /// These are in the world.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion newRotation);
    /// The product of the scales from the top down, which is exact unless an uneven scale lies above a rotation.
    Vec3 LossyScale() const;
    void SetLossyScale(Vec3 newScale);
    Affine LocalToParent() const { return Affine::Of(LocalPosition(), rotation, scale); }
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

    /// On an active node the component is created and enabled before this returns.
    template <class T>
    T& Add() {
        return static_cast<T&>(Add(std::unique_ptr<Component>(new T())));
    }
    Component& Add(std::unique_ptr<Component> component);
    /// Valid only until a component is added or destroyed.
    std::span<const std::unique_ptr<Component>> Components() const { return components; }
    /// The node's `Rect`, without a search; empty when it has none.
    Ref<Rect> GetRect() const { return rect; }

    // Searches take a class or an interface. They begin with this node, and go depth first in scene order or up
    // through the parents. `Find` and `FindAll` look at this node alone, active or not.

    template <class T>
    Ref<T> Find() const {
        return dynamic_cast<T*>(Search({&Is<T>, Reach::Self, Include::Inactive}));
    }
    template <class T>
    Ref<T> FindBelow(Include include = Include::ActiveOnly) const {
        return dynamic_cast<T*>(Search({&Is<T>, Reach::Below, include}));
    }
    template <class T>
    Ref<T> FindAbove(Include include = Include::ActiveOnly) const {
        return dynamic_cast<T*>(Search({&Is<T>, Reach::Above, include}));
    }
    template <class T>
    std::vector<Ref<T>> FindAll() const {
        return SearchAll<T>(Reach::Self, Include::Inactive);
    }
    template <class T>
    std::vector<Ref<T>> FindAllBelow(Include include = Include::ActiveOnly) const {
        return SearchAll<T>(Reach::Below, include);
    }
    template <class T>
    std::vector<Ref<T>> FindAllAbove(Include include = Include::ActiveOnly) const {
        return SearchAll<T>(Reach::Above, include);
    }

    /// Takes over a tree that was built outside the scene, as the last child, and runs the hooks that this makes due.
    Node& Adopt(std::unique_ptr<Node> child);
    /// A copy of this tree outside any scene; see `Instantiate`.
    std::unique_ptr<Node> Clone() const;

private:
    friend class Rect;
    friend class Scene;

    enum class Reach { Self, Below, Above };

    struct Query {
        bool (*matches)(Component*) = nullptr;
        Reach reach = Reach::Self;
        Include include = Include::ActiveOnly;
        /// When set, receives every match, and the search does not stop at the first.
        std::vector<Component*>* all = nullptr;
    };

    template <class T>
    static bool Is(Component* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }

    template <class T>
    std::vector<Ref<T>> SearchAll(Reach reach, Include include) const {
        std::vector<Component*> matches;
        Search({&Is<T>, reach, include, &matches});
        std::vector<Ref<T>> found;
        found.reserve(matches.size());
        for (Component* match : matches) {
            found.emplace_back(dynamic_cast<T*>(match));
        }
        return found;
    }

    Component* Search(const Query& query) const;
    Component* SearchHereAndBelow(const Query& query) const;
    std::unique_ptr<Node> Detach();
    /// Brings `isActiveInScene` up to date at and below this node, listing the components that it changed for.
    void MarkActivity(std::vector<Ref<Component>>& changed);
    void RefreshActivity();
    void AnnounceChildrenChanged();
    void AnnounceDestruction();
    void EndLifetimes();
    Affine ParentToWorld() const { return parent != nullptr ? parent->LocalToWorld() : Affine{}; }

    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    Ref<Rect> rect;
    /// From the parent's origin, or with a `Rect` from its anchors.
    Vec3 offset;
    Quaternion rotation;
    std::optional<Vec3> angles;
    Vec3 scale{1, 1, 1};
    bool isActive = true;
    bool isActiveInScene = false;
    bool isSceneRoot = false;
    bool isBeingDestroyed = false;
    std::vector<float> loopingPaces;
    bool survivesLoads = false;
};

/// Copies a template, or a live or inactive node, to below `parent` or to the top of the scene. The copy keeps the
/// name, the local placement and every described field that is not transient; references into the original point into
/// the copy. It has its parent before its create hooks run, which is before this returns.
Ref<Node> Instantiate(const Node& original, Ref<Node> parent = {});

/// Copies the component's whole node, and gives the component's counterpart.
Ref<Component> InstantiateComponent(const Component& original, Ref<Node> parent);

template <std::derived_from<Component> T>
Ref<T> Instantiate(const T& original, Ref<Node> parent = {}) {
    return InstantiateComponent(original, parent).template As<T>();
}

/// Destroys a node or component later in this frame, before drawing; or after `delay` seconds. Twice is harmless, and
/// so is an empty reference.
void Destroy(Ref<Object> target, float delay = 0);

/// Destroys it before returning. Its references are empty at once, but its memory lasts until the frame ends, so an
/// object may destroy itself.
void DestroyNow(Ref<Object> target);

}  // namespace Engine
