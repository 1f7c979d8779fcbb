/*
 * Keeps the node tree: who owns whom, which nodes are active in the scene, and which hooks a
 * change sets off. A parent owns its children through `children`, and `parent` is a plain pointer
 * back. Adding, moving or switching a node first puts links and flags right, then lets
 * `RefreshActivity` settle activity below it and run the hooks, and last tells parents about their
 * children. Hooks may alter the tree, so the loops that call them walk copied lists of references
 * and test these before use.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"

namespace Engine {

ULVARO_REGISTER(Node);

void Node::Describe(TypeBuilder<Node>& type) {
    type.Property("name", &Node::Name, &Node::SetName)
        .Property("active", &Node::IsActive, &Node::SetActive)
        .Property("position", &Node::LocalPosition, &Node::SetLocalPosition)
        .Property("rotation", &Node::LocalAngle, &Node::SetLocalAngle)
        .Property("angles", &Node::LocalAngles, &Node::SetLocalAngles)
        .Property("scale", &Node::LocalScale, &Node::SetLocalScale)
        .Method("SetActive", &Node::SetActive);
}

Node& Node::Create(std::string_view name, Ref<Node> parent) {
    return (parent ? *parent : Shared<Scene>().Root()).Adopt(std::make_unique<Node>(name));
}

Node::Node(std::string_view name) {
    SetName(name);
}

Node::~Node() = default;

void Node::SetName(std::string_view newName) {
    // The check comes before the assignment, so a refused name leaves the old one in place. A
    // single "|" is allowed.
    if (newName.find_first_of("-/") != std::string_view::npos || newName.find("|<") != std::string_view::npos) {
        throw std::invalid_argument(Format(R"(the node name '{}' holds "-", "/" or "|<")", newName));
    }
    name = newName;
}

std::string Node::Path() const {
    return Parent() ? parent->Path() + "/" + name : name;
}

// Below an inactive parent only the flag changes: `MarkActivity` finds the node inactive in the
// scene before and after, and no hook becomes due.
void Node::SetActive(bool active) {
    if (isActive != active) {
        isActive = active;
        RefreshActivity();
    }
}

// An inactive node still counts as in the scene when some node above it is active there, so the
// search climbs until it meets one.
bool Node::IsInScene() const {
    return isActiveInScene || (parent != nullptr && parent->IsInScene());
}

Ref<Node> Node::Parent() const {
    return parent != nullptr && !parent->isSceneRoot ? parent : nullptr;
}

void Node::SetParent(Ref<Node> newParent, Keep keep) {
    Node& target = newParent ? *newParent : Shared<Scene>().Root();
    if (&target == parent || isBeingDestroyed) {
        return;
    }
    // `IsBelow` is true for the node itself too, so this refuses a move below itself as well as
    // below its descendants, either of which would make a loop of owners.
    if (!IsInScene() || !target.IsInScene() || target.IsBelow(*this)) {
        throw std::invalid_argument(Format("'{}' cannot be moved below '{}'", Path(), target.Path()));
    }
    // World values are worked out through the parent, and so may the size be, so they must be read
    // before `Detach`.
    const Vec3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    const Vec2 size = rect ? rect->Size() : Vec2{};

    Node& oldParent = *parent;
    target.children.push_back(Detach());
    parent = &target;
    if (keep == Keep::World) {
        if (rect) {
            // With spread anchors the size depends on the parent. A rectangle 120 wide that
            // stretches across a parent 100 wide has a size delta of 20; below a parent 300 wide
            // the delta becomes 20 + 120 - 320 = -180.
            rect->SetSize(size);
        }
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetLossyScale(worldScale);
    }

    // Activity is settled first, so the hooks below reach only components on nodes that are active
    // in their new place.
    RefreshActivity();
    for (const Ref<Component>& component : FindAllBelow<Component>()) {
        if (component && component->heardCreate) {
            Guarded([&] { component->WhenParentChanged(); });
        }
    }
    oldParent.AnnounceChildrenChanged();
    target.AnnounceChildrenChanged();
}

int Node::SiblingIndex() const {
    if (parent == nullptr) {
        return 0;
    }
    return static_cast<int>(std::ranges::find(parent->children, this, &std::unique_ptr<Node>::get) -
                            parent->children.begin());
}

void Node::SetSiblingIndex(int index) {
    if (parent == nullptr) {
        return;
    }
    // The upper limit is what lets `MoveToLast` pass the largest int: among four siblings it
    // becomes 3.
    index = std::clamp(index, 0, parent->ChildCount() - 1);
    if (index != SiblingIndex()) {
        Node& siblings = *parent;
        // The index counts places in the list without this node, which is then its final place.
        // Moving A to 2 in A, B, C, D leaves B, C, D, and the insertion gives B, C, A, D.
        std::unique_ptr<Node> self = Detach();
        siblings.children.insert(siblings.children.begin() + index, std::move(self));
        parent = &siblings;
        siblings.AnnounceChildrenChanged();
    }
}

void Node::MoveToLast() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

std::vector<Ref<Node>> Node::Children() const {
    std::vector<Ref<Node>> copy;
    copy.reserve(children.size());
    for (const auto& child : children) {
        copy.emplace_back(*child);
    }
    return copy;
}

void Node::CountLoopingMover(bool starts, float pace) {
    if (starts) {
        // Equal paces are stored once per mover, so when one of two movers at 2.5 stops, the other
        // still counts.
        loopingPaces.push_back(pace);
    } else if (const auto found = std::ranges::find(loopingPaces, pace); found != loopingPaces.end()) {
        loopingPaces.erase(found);
    }
    Shared<Scene>().NoteShownChange(false);
}

bool Node::IsBelow(const Node& ancestor) const {
    return this == &ancestor || (parent != nullptr && parent->IsBelow(ancestor));
}

Component& Node::Add(std::unique_ptr<Component> component) {
    Component& added = *components.emplace_back(std::move(component));
    // Owner and `rect` are set before the hooks run, because a hook may call `GetNode` or
    // `GetRect`. The first `Rect` added stays the node's `rect`.
    added.ownNode = this;
    if (!rect) {
        rect = dynamic_cast<Rect*>(&added);
    }
    added.CreateIfDue();
    added.SettleEnabled();
    return added;
}

Node& Node::Adopt(std::unique_ptr<Node> child) {
    Node& adopted = *children.emplace_back(std::move(child));
    // `MarkActivity` asks the parent whether it is active, so the link must be there before the
    // refresh.
    adopted.parent = this;
    adopted.RefreshActivity();
    AnnounceChildrenChanged();
    return adopted;
}

// Needs a parent. The index is found while the list still holds the pointer, and the emptied slot
// is then erased. `isActiveInScene` keeps its old value, so a caller that attaches the node
// elsewhere must refresh it.
std::unique_ptr<Node> Node::Detach() {
    const auto place = parent->children.begin() + SiblingIndex();
    std::unique_ptr<Node> self = std::move(*place);
    std::exchange(parent, nullptr)->children.erase(place);
    return self;
}

void Node::MarkActivity(std::vector<Ref<Component>>& changed) {
    const bool now = isActive && !isBeingDestroyed && parent != nullptr && parent->isActiveInScene;
    // What lies below depends on this flag and on flags of its own, so an unchanged result ends
    // the walk. A child that is itself switched off stops it in the same way when its parent is
    // switched.
    if (std::exchange(isActiveInScene, now) == now) {
        return;
    }
    for (const auto& component : components) {
        changed.emplace_back(*component);
        component->StopAllRoutines();
    }
    for (const auto& child : children) {
        child->MarkActivity(changed);
    }
}

void Node::NoteShownChange() const {
    if (!isActiveInScene) {
        return;
    }
    bool isLooping = false;
    for (const Node* at = this; at != nullptr && !isLooping; at = at->parent) {
        isLooping = !at->loopingPaces.empty();
    }
    Shared<Scene>().NoteShownChange(isLooping);
}

// The whole subtree is marked before the first hook runs, so a hook sees settled flags everywhere
// in it. The change is counted even if no activity changed, since a move or new child may still
// show.
void Node::RefreshActivity() {
    Shared<Scene>().NoteShownChange(false);
    std::vector<Ref<Component>> changed;
    MarkActivity(changed);
    Scene::RunDueHooks(changed);
}

void Node::AnnounceChildrenChanged() {
    if (!isActiveInScene) {
        return;
    }
    Shared<Scene>().NoteStructureChanged();
    for (const Ref<Component>& component : FindAll<Component>()) {
        if (component && component->heardCreate) {
            Guarded([&] { component->WhenChildrenChanged(); });
        }
    }
}

void Node::AnnounceDestruction() {
    // With this flag set, `MarkActivity` finds the node inactive, so the refresh deactivates the
    // whole subtree before the destruction is announced, and `SetParent` no longer moves the node.
    // A child gets its own flag only when its turn comes, so until then a hook can move it away.
    isBeingDestroyed = true;
    RefreshActivity();
    for (const Ref<Component>& component : FindAll<Component>()) {
        if (component) {
            component->AnnounceDestruction();
        }
    }
    for (const Ref<Node>& child : Children()) {
        if (child && child->parent == this) {  // A hook may have rescued it.
            child->AnnounceDestruction();
        }
    }
}

// Ends the lifetimes in the whole tree but erases nothing from the lists, so the owners still hold
// the memory.
void Node::EndLifetimes() {
    EndLifetime();
    for (const auto& component : components) {
        component->EndLifetime();
    }
    for (const auto& child : children) {
        child->EndLifetimes();
    }
}

void Destroy(Ref<Object> target, float delay) {
    Shared<Scene>().DestroyLater(target, delay);
}

void DestroyNow(Ref<Object> target) {
    Shared<Scene>().DestroyNow(target);
}

}  // namespace Engine
