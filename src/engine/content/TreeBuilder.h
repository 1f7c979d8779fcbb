#pragma once

#include "engine/content/ContentLibrary.h"

namespace Engine {

/// Builds the nodes that a scene or template file describes. All nodes and components are made before any field is
/// read, so a reference may point anywhere in the tree.
class TreeBuilder {
public:
    /// The key under which a scene lists the classes that are created first.
    static constexpr std::string_view kCreateFirstKey = "createFirst";

    explicit TreeBuilder(ContentLibrary& content) : content(content) {}

    void Build(Node& root, const Document& document);

private:
    /// Fields that wait to be read. Those of a template come before those that override them.
    struct Filling {
        Ref<Component> component;
        const Document* fields = nullptr;
        Ref<Node> fileRoot;
        bool isFirst = false;
    };

    void Apply(Node& node, const Document& document, Node& fileRoot);
    void ApplyTemplate(Node& node, const Document& name);
    void ApplyEntry(Node& node, const Document& entry, Node& fileRoot);
    void ApplyComponent(Node& node, const Document& entry, Node& fileRoot);

    ContentLibrary& content;
    std::vector<Filling> fillings;
    std::vector<std::string_view> openTemplates;
};

}  // namespace Engine
