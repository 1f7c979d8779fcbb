#pragma once

#include "engine/scene/Scene.h"

// Short forms of the searches that are made most often. Those that go upward begin with the node itself, and look at
// inactive nodes too.
namespace Core {

inline std::vector<Engine::Ref<Engine::Node>> GetChildren(const Engine::Node& node) {
    return node.Children();
}

template <class T>
Engine::Ref<T> GetComponentInParents(const Engine::Node& node) {
    return node.FindAbove<T>(Engine::Include::Inactive);
}

template <class T>
Engine::Ref<T> GetComponentInParents(const Engine::Component& component) {
    return GetComponentInParents<T>(component.GetNode());
}

/// Nearest first, stopping short of `upto`.
template <class T>
std::vector<Engine::Ref<T>> GetComponentsInParents(const Engine::Node& node, Engine::Ref<Engine::Node> upto = {}) {
    std::vector<Engine::Ref<T>> found;
    for (const Engine::Node* at = &node; at != nullptr && upto != at; at = at->Parent().Get()) {
        const auto here = at->FindAll<T>();
        found.insert(found.end(), here.begin(), here.end());
    }
    return found;
}

template <class T>
std::vector<Engine::Ref<T>> GetComponentsInParents(const Engine::Component& component,
                                                   Engine::Ref<Engine::Node> upto = {}) {
    return GetComponentsInParents<T>(component.GetNode(), upto);
}

template <class T>
std::vector<Engine::Ref<T>> GetAllComponentsInScene(bool includeInactive = false) {
    return Engine::FindAllInScene<T>(includeInactive ? Engine::Include::Inactive : Engine::Include::ActiveOnly);
}

inline void Kill(Engine::Ref<Engine::Object> target) {
    Engine::Destroy(target);
}

/// A point of one node's space, in another's.
Engine::Vec3 Transform(Engine::Vec3 position, const Engine::Node& from, const Engine::Node& to);

/// The point on the screen, in pixels from the upper left corner.
Engine::Vec2 WorldPositionToGUIPosition(Engine::Vec3 worldPosition);

bool IsList(const Engine::Type& type);

}  // namespace Core
