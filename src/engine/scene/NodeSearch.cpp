/*
 * Finds nodes by path and components by type. Component searches go through `Search`, which judges
 * the starting node and climbs for `Reach::Above`, while `SearchHereAndBelow` looks at one node's
 * components and descends for `Reach::Below`.
 */
#include <algorithm>

#include "engine/scene/Node.h"

namespace Engine {
namespace {

// Compares names from the last to the first while climbing. For "Panel/Title" the node must be
// called "Title" and its parent "Panel"; "nel/Title" does not match.
bool PathEndsWith(const Node& node, std::string_view end) {
    const std::size_t slash = end.rfind('/');
    if (slash == std::string_view::npos) {
        return node.Name() == end;
    }
    return node.Name() == end.substr(slash + 1) && node.Parent() && PathEndsWith(*node.Parent(), end.substr(0, slash));
}

void CollectByPathEnd(Node& node, std::string_view end, std::vector<Ref<Node>>& found) {
    if (PathEndsWith(node, end)) {
        found.emplace_back(node);
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        CollectByPathEnd(node.Child(i), end, found);
    }
}

}  // namespace

Ref<Node> Node::FindPath(std::string_view path) const {
    const Node* node = this;
    while (node != nullptr && !path.empty()) {
        const std::string_view step = path.substr(0, path.find('/'));
        // Drops the step and its slash; the limit covers the last step, which has none. "a/b"
        // loses two characters, then one. An empty path gives this node.
        path.remove_prefix(std::min(step.size() + 1, path.size()));
        if (step == "..") {
            // This is the raw parent, so from a top node "../Other" goes through the scene's root
            // to another top node.
            node = node->parent;
        } else if (step != ".") {
            // Among children of the same name the first wins, active or not.
            const auto child =
                std::ranges::find_if(node->children, [&](const auto& each) { return each->name == step; });
            node = child != node->children.end() ? child->get() : nullptr;
        }
    }
    return const_cast<Node*>(node);
}

std::vector<Ref<Node>> Node::FindAllByPathEnd(std::string_view end) const {
    std::vector<Ref<Node>> found;
    CollectByPathEnd(const_cast<Node&>(*this), end, found);
    return found;
}

Component* Node::Search(const Query& query) const {
    // In the scene `isActiveInScene` decides, and elsewhere the node's own flag.
    const bool passedOver = query.include == Include::ActiveOnly && !isActiveInScene && (!isActive || IsInScene());
    Component* const found = passedOver ? nullptr : SearchHereAndBelow(query);
    // A node that is passed over does not end the climb. When collecting, `found` stays null, so
    // the climb goes on to the top.
    return found == nullptr && query.reach == Reach::Above && parent != nullptr ? parent->Search(query) : found;
}

Component* Node::SearchHereAndBelow(const Query& query) const {
    for (const auto& component : components) {
        if (query.matches(component.get())) {
            if (query.all == nullptr) {
                return component.get();
            }
            query.all->push_back(component.get());
        }
    }
    if (query.reach == Reach::Below) {
        for (const auto& child : children) {
            // The child's own flag is enough, since the walk only gets here through nodes that
            // passed. An inactive child hides its whole subtree from an `ActiveOnly` search.
            if (child->isActive || query.include == Include::Inactive) {
                if (Component* found = child->SearchHereAndBelow(query)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
