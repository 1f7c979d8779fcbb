/*
 * Copies a node tree in two passes, first the nodes and bare components, then the components'
 * fields. The copy stays outside the scene until it is complete, and only the final `Adopt` below
 * the wanted parent makes its hooks due, so they find their fields filled in.
 */
#include <algorithm>
#include <unordered_map>

#include "engine/base/Shared.h"
#include "engine/reflection/Value.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

Node& ParentOrTop(Ref<Node> parent) {
    return parent ? *parent : Shared<Scene>().Root();
}

}  // namespace

std::unique_ptr<Node> Node::Clone() const {
    std::unordered_map<const Object*, Object*> counterparts;
    std::vector<const Component*> originals;

    const auto copyTree = [&](const auto& self, const Node& original) -> std::unique_ptr<Node> {
        auto copy = std::make_unique<Node>(original.name);
        copy->isActive = original.isActive;
        // The offset is copied as stored. `SetLocalPosition` would subtract an anchor point, which
        // depends on `Rect` fields that are not filled in yet.
        copy->offset = original.offset;
        copy->rotation = original.rotation;
        copy->angles = original.angles;
        copy->scale = original.scale;
        counterparts[&original] = copy.get();
        for (const auto& component : original.components) {
            auto* const made = static_cast<Component*>(component->GetType().MakeObject().release());
            // `Add` takes ownership and also sets the copy's own `rect`. The two lists record the
            // pair for the second pass.
            counterparts[component.get()] = &copy->Add(std::unique_ptr<Component>(made));
            originals.push_back(component.get());
        }
        for (const auto& child : original.children) {
            copy->Adopt(self(self, *child));
        }
        return copy;
    };
    std::unique_ptr<Node> root = copyTree(copyTree, *this);

    // Fields come second, so that a reference may point to any part of the copy.
    const Value::Remap remap = [&](Object* target) {
        const auto inside = counterparts.find(target);
        // A target outside the copied tree, or a null one, has no counterpart and is kept as it
        // is.
        return inside != counterparts.end() ? inside->second : target;
    };
    for (const Component* original : originals) {
        Value::Of(*counterparts.at(original)).CopyFrom(Value::Of(*original), remap);
    }
    return root;
}

Ref<Node> Instantiate(const Node& original, Ref<Node> parent) {
    return ParentOrTop(parent).Adopt(original.Clone());
}

Ref<Component> InstantiateComponent(const Component& original, Ref<Node> parent) {
    const auto siblings = original.GetNode().Components();
    // `Clone` adds components in their original order, so the same index finds the counterpart.
    const auto index = std::ranges::find(siblings, &original, &std::unique_ptr<Component>::get) - siblings.begin();
    std::unique_ptr<Node> copy = original.GetNode().Clone();
    // Taken before `Adopt`, which gives `copy` away and runs hooks that may change the component
    // list.
    const Ref<Component> counterpart = *copy->Components()[static_cast<std::size_t>(index)];
    ParentOrTop(parent).Adopt(std::move(copy));
    return counterpart;
}

}  // namespace Engine
