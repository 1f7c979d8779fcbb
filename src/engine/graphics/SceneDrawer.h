#pragma once

#include <functional>

#include "engine/graphics/Drawable.h"
#include "engine/graphics/Painter.h"

namespace Engine {

/// Walks the active nodes and has their drawables fill a draw list, in the right order and under the right masks.
class SceneDrawer {
public:
    /// Everything at and below `root` that shows in `view`, and then what `over` paints on top. The list is valid until
    /// the next call.
    const DrawList& Draw(const Node& root, Area view, const std::function<void(Painter&)>& over = {});
    /// After a `Draw`, draws again only what looping motion moves, each part in place of what it drew there last, and
    /// keeps the rest of the list as it was. Null where that cannot stand in for a whole `Draw`: a looping node is gone
    /// or lies inside a sorting group, or now draws more or fewer quads, or in other states, than it did.
    const DrawList* RedrawLooping();
    /// Whether a drawable that the last `Draw` met outside looping motion now looks otherwise (`Drawable::Look`), or
    /// is gone: a change made straight to a member, which the scene's count of changes does not see.
    bool IsLookChanged() const;
    /// Has every drawable at and below `root`, on inactive nodes and disabled ones too, read the pictures that it may
    /// draw ahead, as for a screen that is about to open.
    static void ReadAheadAll(const Node& root);

private:
    /// A drawable inside a sorting group, waiting for its turn.
    struct Sorted {
        int order = 0;
        std::size_t sequence = 0;
        Drawable* drawable = nullptr;
        Affine toWorld;
        float alpha = 1;
        float pace = 0;
    };

    /// A node that looping motion moves, below none that does, as the last `Draw` found it: where its parent was, what
    /// faded and clipped it, and which quads of the list it drew.
    struct Looping {
        Ref<const Node> node;
        Affine parentToWorld;
        float alpha = 1;
        DrawList::State state;
        Area near;
        int firstQuad = 0;
        int quadCount = 0;
    };

    /// The enabled drawables of one node that affect others, and where its plain ones begin in `found`.
    struct Survey {
        std::size_t first = 0;
        Drawable* group = nullptr;
        Drawable* mask = nullptr;
        float alpha = 1;
        /// Whether a canvas group fades it.
        bool fades = false;
    };

    /// `pace` is that of the looping motion that moves the node, or 0.
    Survey Examine(const Node& node, float pace);
    void DrawNode(Painter& painter, const Node& node, const Affine& toWorld, float alpha);
    void DrawChildren(Painter& painter, const Node& node, const Affine& toWorld, float alpha);
    void DrawMasked(Painter& painter, const Node& node, const Affine& toWorld, float alpha);
    /// Has what lies below `node` read the pictures that it would draw ahead, without drawing.
    static void ReadAheadBelow(const Painter& painter, const Node& node, const Affine& toWorld);
    void DrawGroup(Painter& painter, const Node& node, const Affine& toWorld, float alpha);
    void Gather(const Node& node, const Affine& toWorld, float alpha, float pace, bool isGroupRoot);
    void DrawSprite(Painter& painter, const Sorted& item);
    /// Makes these the masks that the stencil buffer holds. They stay there until a sprite needs others.
    void Stamp(Painter& painter, std::span<const Sorted> masks);
    static void DrawAt(Painter& painter, Drawable& drawable, const Affine& toWorld, float alpha);

    DrawList list;
    Area drawnView;
    std::vector<Looping> looping;
    /// False when the last `Draw` met looping motion that `RedrawLooping` cannot draw apart.
    bool isLoopingApart = true;
    std::vector<std::pair<Ref<Drawable>, std::uint64_t>> looks;
    DrawList redrawn;
    // Stacks: a node or group pushes its own entries, and pops them when it is done.
    std::vector<Drawable*> found;
    std::vector<Sorted> sorted;
    std::vector<Sorted> spriteMasks;
    std::vector<Sorted> stamped;
};

}  // namespace Engine
