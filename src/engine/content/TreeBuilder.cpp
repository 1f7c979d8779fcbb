/*
 * Builds a node tree from a document in two passes. `Apply` lays a node's template down first and
 * its own entries over it, making nodes and components and queueing the components' fields in
 * `fillings`. `Build` then reads the queue in order, so later values win over a template's. The
 * queue points into the documents, which must stay alive until `Build` returns.
 */
#include "engine/content/TreeBuilder.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Format.h"
#include "engine/content/FieldReader.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

void TreeBuilder::Build(Node& root, const Document& document) {
    Apply(root, document, root);
    // A component with a field that could not be read is not checked, as its check would only repeat the error.
    for (const auto& [component, fields, fileRoot, isFirst] : fillings) {
        const std::size_t errorsBefore = content.ErrorCount();
        FieldReader(content, component->GetNode(), fileRoot).ReadFields(Value::Of(*component), *fields);
        // A component can have several fillings; only the one that made it lists it here, so it is
        // listed once.
        if (isFirst) {
            content.unchecked.push_back({component, fields, content.ErrorCount() > errorsBefore});
        }
    }
}

void TreeBuilder::Apply(Node& node, const Document& document, Node& fileRoot) {
    if (const Document* name = document.Find("template")) {
        content.Attempt(*name, [&] { ApplyTemplate(node, *name); });
    }
    for (const Document& entry : document.Map()) {
        content.Attempt(entry, [&] { ApplyEntry(node, entry, fileRoot); });
    }
}

void TreeBuilder::ApplyTemplate(Node& node, const Document& name) {
    // `openTemplates` holds just the chain being applied: A inside B inside A fails, while A used
    // twice side by side does not.
    if (std::ranges::find(openTemplates, name.Scalar()) != openTemplates.end()) {
        name.Fail(Format("'{}' contains itself", name.text));
    }
    // The lambda returns a pointer because returning the reference would copy the document, and
    // `fillings` would then point into a copy that dies here.
    const Document& file = *name.Blame([&] { return &content.ReadRecords(name.text); });
    openTemplates.emplace_back(name.text);
    Apply(node, file, node);
    openTemplates.pop_back();
}

void TreeBuilder::ApplyEntry(Node& node, const Document& entry, Node& fileRoot) {
    if (entry.key == "children") {
        for (const Document& child : entry.Sequence()) {
            Apply(node.Adopt(std::make_unique<Node>("Node")), child, fileRoot);
        }
    } else if (entry.key == "override") {
        for (const Document& change : entry.Map()) {
            // Entries apply in file order, so the path reaches the template's nodes, but children
            // of this file only if they are listed earlier.
            const Ref<Node> target = node.FindPath(change.key);
            if (!target) {
                change.Fail(Format("there is no such node below '{}'", node.Name()));
            }
            Apply(*target, change, fileRoot);
        }
    } else if (std::isupper(static_cast<unsigned char>(entry.key[0])) != 0) {
        ApplyComponent(node, entry, fileRoot);
    } else if (entry.key != "template" && entry.key != kCreateFirstKey) {
        // Read at once, while the tree is still growing, and without a `here`, so a node path in a
        // node's own field is refused.
        FieldReader(content).ReadField(Value::Of(node), entry);
    }
}

void TreeBuilder::ApplyComponent(Node& node, const Document& entry, Node& fileRoot) {
    Component* component = FindNamedComponent(node, entry.key);
    const bool isFirst = component == nullptr;
    if (isFirst) {
        const Type& type = ClassNamedBy(entry.key);
        if (!type.IsA(TypeOf<Component>())) {
            entry.Fail("not a class of component");
        }
        component = &node.Add(std::unique_ptr<Component>(static_cast<Component*>(type.MakeObject().release())));
    }
    fillings.push_back({component, &entry, fileRoot, isFirst});
}

}  // namespace Engine
