/*
 * Keeps the node tree and takes components through create, enable, start, repeating hooks and
 * destruction. An enabled component that has not started waits in a queue; StartNewcomers starts
 * it and enters it in the list of each repeating hook it overrides, and Run empties that queue
 * before it calls a list. Destruction runs the hooks first, then moves the object to a holding
 * list, where it stays in memory until FreeDestroyed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/reflection/Type.h"

namespace Engine {

Scene::Scene() {
    root.isSceneRoot = true;
    root.isActiveInScene = true;
}

void Scene::Replace(std::unique_ptr<Node> loaded, std::span<const Type* const> createFirst) {
    for (const Ref<Node>& node : root.Children()) {
        if (node && !node->survivesLoads) {
            DestroyNode(*node);
        }
    }
    std::vector<Ref<Component>> activated;
    for (std::unique_ptr<Node>& node : loaded->children) {
        node->parent = &root;
        root.children.emplace_back(std::move(node))->MarkActivity(activated);
    }
    // Types are the outer loop so that their order wins over the tree's: with types A, B and
    // activated components b, a, the component a is created first.
    for (const Type* type : createFirst) {
        for (const Ref<Component>& component : activated) {
            if (component && type->Matches(*component)) {
                component->CreateIfDue();
            }
        }
    }
    RunDueHooks(activated);
}

// Takes nodes kept across loads as well, unlike Replace.
void Scene::Clear() {
    // Not over a copy: a destroy hook may leave a new top node behind.
    while (root.ChildCount() > 0) {
        DestroyNode(root.Child(0));
    }
}

void Scene::RunDueHooks(std::span<const Ref<Component>> components) {
    for (const auto step : {&Component::CreateIfDue, &Component::SettleEnabled}) {
        for (const Ref<Component>& component : components) {
            if (component) {
                (*component.*step)();
            }
        }
    }
}

// A disabled component needs no removal here, since Run drops it. One enabled, disabled and
// enabled again before its start is queued twice; StartNewcomers skips the second entry because
// heardStart is set by then.
void Scene::NoteEnabledChanged(Component& component) {
    NoteStructureChanged();
    if (component.heardEnable && component.heardStart) {
        Enlist(component);
    } else if (component.heardEnable) {
        newcomers.emplace_back(component);
    }
}

void Scene::StartNewcomers() {
    // By index, because a start hook may bring more.
    for (std::size_t i = 0; i < newcomers.size(); ++i) {
        if (Component* component = newcomers[i].Get(); component && component->heardEnable && !component->heardStart) {
            component->heardStart = true;
            Enlist(*component);
            Guarded([&] { component->WhenStarted(); });
        }
    }
    newcomers.clear();
}

void Scene::Enlist(Component& component) {
    for (HookList* list : {&fixedStep, &frame, &lateFrame}) {
        // The flag keeps a component to one entry per list; disabled and enabled again between two
        // runs, it keeps its old place.
        if (Component::Repeat& standing = component.*list->standing; standing.isOverridden && !standing.isListed) {
            standing.isListed = true;
            list->components.emplace_back(component);
        }
    }
}

void Scene::Run(HookList& list) {
    StartNewcomers();
    // The count is taken after the newcomers have started, so they run in this pass, while those
    // enlisted by a hook wait for the next.
    for (std::size_t i = 0, count = list.components.size(); i < count; ++i) {
        if (Component* component = list.components[i].Get(); component && component->heardEnable) {
            Guarded([&] { (component->*list.hook)(); });
        }
    }
    std::erase_if(list.components, [&](const Ref<Component>& component) {
        if (!component) {
            return true;
        }
        Component::Repeat& standing = *component.*list.standing;
        // Clearing the flag together with the entry lets Enlist add the component again later.
        standing.isListed = standing.isOverridden && component->heardEnable;
        return !standing.isListed;
    });
}

void Scene::AnnounceFocus(bool hasFocus) {
    for (const Ref<Component>& component : root.FindAllBelow<Component>()) {
        if (component && component->heardCreate) {
            Guarded([&] { component->WhenFocusChanged(hasFocus); });
        }
    }
}

void Scene::AnnounceQuit() {
    for (const Ref<Component>& component : root.FindAllBelow<Component>()) {
        if (component && component->heardCreate) {
            Guarded([&] { component->WhenQuitting(); });
        }
    }
}

void Scene::DestroyLater(Ref<Object> target, float delay) {
    doomed.push_back({target, Time::Now() + delay});
}

void Scene::DestroyDue() {
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (doomed[i].due <= Time::Now()) {
            // The target is emptied before destruction begins, so the entry is erased below even
            // if DestroyNow throws.
            Guarded([&] { DestroyNow(std::exchange(doomed[i].target, nullptr)); });
        }
    }
    std::erase_if(doomed, [](const Doomed& entry) { return !entry.target; });
}

void Scene::DestroyNow(Ref<Object> target) {
    if (const Ref<Node> node = target.As<Node>(); node && node->IsInScene()) {
        DestroyNode(*node);
    } else if (const Ref<Component> component = target.As<Component>(); component && component->GetNode().IsInScene()) {
        DestroyComponent(*component);
    } else if (target) {
        throw std::invalid_argument(Format("'{}' cannot be destroyed: it is not in the scene", target->Name()));
    }
}

void Scene::DestroyNode(Node& node) {
    if (node.isBeingDestroyed) {
        return;
    }
    node.AnnounceDestruction();
    node.EndLifetimes();
    Node& parent = *node.parent;
    // Ownership moves instead of ending, so a hook that destroys its own node still has a live
    // object to return to.
    destroyed.push_back(node.Detach());
    parent.AnnounceChildrenChanged();
}

void Scene::DestroyComponent(Component& component) {
    if (component.isBeingDestroyed) {
        return;
    }
    component.AnnounceDestruction();
    component.EndLifetime();
    auto& siblings = component.GetNode().components;
    // Looked up only after the hooks, which may have changed the component list.
    const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    destroyed.push_back(std::move(*place));
    siblings.erase(place);
}

}  // namespace Engine
