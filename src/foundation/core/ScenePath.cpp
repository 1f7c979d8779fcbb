#include "foundation/core/ScenePath.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Type.h"
#include "engine/scene/Scene.h"
#include "foundation/core/Texts.h"

namespace Core {
namespace {

using Engine::Node;
using Engine::Ref;

constexpr std::string_view kComponentMark = "-";
constexpr std::string_view kIndexMark = "|<";

Node& SceneRoot() {
    return Engine::Shared<Engine::Scene>().Root();
}

Ref<Node> ChildNamed(const Node& parent, std::string_view name) {
    const auto children = parent.Children();
    const auto child = std::ranges::find(children, name, &Node::Name);
    return child != children.end() ? *child : nullptr;
}

Ref<Node> FollowStep(const Node& parent, std::string_view step) {
    const Ref<Node> named = ChildNamed(parent, To(step, kIndexMark));
    if (!named || !HasNamesakeSiblings(*named)) {
        return named;
    }
    int index = -1;
    if (step.find(kIndexMark) != std::string_view::npos) {
        const std::string digits = From(step, kIndexMark);
        std::from_chars(digits.data(), digits.data() + digits.size(), index);
    }
    return index >= 0 && index < parent.ChildCount() ? &parent.Child(index) : nullptr;
}

}  // namespace

std::string GetScenePath(Ref<Engine::Object> objectReference) {
    if (const auto component = objectReference.As<Engine::Component>()) {
        return GetObjectPath(component->GetNode()).append(kComponentMark).append(component->GetType().name);
    }
    const auto node = objectReference.As<Node>();
    return node ? GetObjectPath(*node) : "";
}

std::string GetObjectPath(const Node& node) {
    return (node.Parent() ? GetObjectPath(*node.Parent()) + "/" : "") + GetAdjustedName(node);
}

std::string GetAdjustedName(const Node& node) {
    return HasNamesakeSiblings(node) ? Engine::Format("{}{}{}", node.Name(), kIndexMark, node.SiblingIndex())
                                     : node.Name();
}

bool HasNamesakeSiblings(const Node& node) {
    if (!node.Parent() && !node.IsInScene()) {
        return false;
    }
    const Node& parent = node.Parent() ? *node.Parent() : SceneRoot();
    return std::ranges::count(parent.Children(), node.Name(), &Node::Name) > 1;
}

Ref<Engine::Object> GetByScenePath(std::string_view scenePath) {
    if (scenePath.empty()) {
        throw std::invalid_argument("Provided scene path not valid");
    }
    const std::string objectPath = ToLast(scenePath, kComponentMark);
    Ref<Node> node;
    for (const std::string& step : Split(objectPath, "/")) {
        node = node ? FollowStep(*node, step) : ChildNamed(SceneRoot(), step);
        if (!node) {
            Engine::Log::Error(Engine::Format("Unable to find {} in scene path {}", step, objectPath));
            return nullptr;
        }
    }
    if (objectPath == scenePath) {
        return node;
    }
    const std::string className = FromLast(scenePath, kComponentMark);
    for (const auto& component : node->Components()) {
        if (component->GetType().name == className) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace Core
