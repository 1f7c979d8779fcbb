#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace Lum::LumU {

/// Every `T` on the node and on its ancestors, active or not, nearest first.
template <class T>
std::vector<Engine::Ref<T>> GetComponentsInParents(const Engine::Node& node) {
    return node.FindAllAbove<T>(Engine::Include::Inactive);
}

/// The same, stopping before the node of `upto`.
template <class T>
std::vector<Engine::Ref<T>> GetComponentsInParents(const Engine::Component& component, const Engine::Component& upto) {
    std::vector<Engine::Ref<T>> found = GetComponentsInParents<T>(component.GetNode());
    std::erase_if(found, [&](const Engine::Ref<T>& each) { return upto.GetNode().IsBelow(each->GetNode()); });
    return found;
}

template <class T>
Engine::Ref<T> GetComponentInParents(const Engine::Component& component) {
    return component.GetNode().FindAbove<T>(Engine::Include::Inactive);
}

constexpr Engine::Vec3 Divide(Engine::Vec3 a, Engine::Vec3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

/// The form in which the names of spaces and blenders are compared.
std::string Lowered(std::string_view name);

/// The text with every occurrence of `word` taken out.
std::string Without(std::string text, std::string_view word);

std::string_view Trimmed(std::string_view text);

/// Destroys the node, and first takes it out of its rig so that no search finds it in the rest of the frame.
void Discard(Engine::Node& node);

}  // namespace Lum::LumU
