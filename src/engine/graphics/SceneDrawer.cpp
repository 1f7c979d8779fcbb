/*
 * Turns a tree of nodes into one draw list by recursion. `DrawNode` surveys a node's drawables,
 * draws them and goes on to the children, directly, through a mask or, under a sorting group, by
 * way of a sorted queue. Clip, stencil and pace travel in the painter, and the method that changes
 * them puts them back. `Draw` must come first, since it records the quad ranges and looks that
 * `RedrawLooping` and `IsLookChanged` work from.
 */
#include "engine/graphics/SceneDrawer.h"

#include <algorithm>

#include "engine/graphics/Graphic.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Rect.h"

namespace Engine {
namespace {

using Stencil = DrawList::Stencil;

Area Intersection(Area a, Area b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

int QuadCount(const DrawList& list) {
    return static_cast<int>(list.vertices.size() / 4);
}

/// Whether `part`, drawn alone, puts each of its quads in the same state as `whole` has from `first` on.
bool IsDrawnAlike(const DrawList& whole, int first, const DrawList& part) {
    // The batches must rise by first quad for this search. The batch before the one found, if any,
    // is where the comparison starts.
    auto batch = std::ranges::upper_bound(whole.batches, first, {}, &DrawList::Batch::firstQuad);
    if (batch == whole.batches.begin()) {
        return part.batches.empty();
    }
    --batch;
    for (const DrawList::Batch& drawn : part.batches) {
        int quad = first + drawn.firstQuad;
        // States are compared by quads, since the part may be split into batches differently. Say
        // `whole` has quads 0 to 9 in state A and 10 to 19 in B, and `first` is 4: a batch of 8 in
        // A matches 6 quads, then meets B with 2 left and fails.
        for (int left = drawn.quadCount; left > 0;) {
            while (batch != whole.batches.end() && batch->firstQuad + batch->quadCount <= quad) {
                ++batch;
            }
            if (batch == whole.batches.end() || batch->state != drawn.state) {
                return false;
            }
            const int taken = std::min(left, batch->firstQuad + batch->quadCount - quad);
            quad += taken;
            left -= taken;
        }
    }
    return true;
}

}  // namespace

const DrawList& SceneDrawer::Draw(const Node& root, Area view, const std::function<void(Painter&)>& over) {
    found.clear();
    sorted.clear();
    spriteMasks.clear();
    stamped.clear();
    looping.clear();
    looks.clear();
    // The root is drawn by `DrawNode` directly, and only `DrawChildren` records looping parts, so
    // a looping root would have no entry to redraw it from.
    isLoopingApart = !root.HasLoopingMover();
    drawnView = view;
    Painter painter(list, view);
    DrawNode(painter, root, root.LocalToWorld(), 1);
    if (over) {
        over(painter);
    }
    return list;
}

// Draws each part into a list of its own and copies it over its old quads only when count and
// states match, so the batches of `list` stay valid. Parts before a failing one are already
// overwritten, so after null a whole `Draw` is needed.
const DrawList* SceneDrawer::RedrawLooping() {
    if (!isLoopingApart) {
        return nullptr;
    }
    for (const Looping& part : looping) {
        const Node* const node = part.node.Get();
        if (node == nullptr || !node->IsActive()) {
            return nullptr;
        }
        found.clear();
        Painter painter(redrawn, drawnView);
        painter.state = part.state;
        painter.near = part.near;
        DrawNode(painter, *node, part.parentToWorld * node->LocalToParent(), part.alpha);
        if (QuadCount(redrawn) != part.quadCount || !IsDrawnAlike(list, part.firstQuad, redrawn)) {
            return nullptr;
        }
        const auto first = static_cast<std::ptrdiff_t>(part.firstQuad);
        // A quad has four vertices and one pace: a part with first quad 10 goes to vertex 40 and
        // pace 10 onward.
        std::ranges::copy(redrawn.vertices, list.vertices.begin() + first * 4);
        std::ranges::copy(redrawn.paces, list.paces.begin() + first);
    }
    return &list;
}

bool SceneDrawer::IsLookChanged() const {
    return std::ranges::any_of(looks, [](const auto& seen) {
        const Drawable* const drawable = seen.first.Get();
        return drawable == nullptr || drawable->Look() != seen.second;
    });
}

// Leaves the node's plain drawables on `found`, so each caller must cut it back to `survey.first`
// when done. Several canvas groups on one node multiply, 0.5 and 0.5 giving 0.25; of several masks
// the last counts.
SceneDrawer::Survey SceneDrawer::Examine(const Node& node, float pace) {
    Survey survey{.first = found.size()};
    for (const auto& component : node.Components()) {
        auto* const drawable = component->IsDrawable() && component->IsEnabled() && node.GetRect() != component.get()
                                   ? static_cast<Drawable*>(component.get())
                                   : nullptr;
        if (drawable == nullptr) {
            continue;
        }
        if (pace == 0) {
            looks.emplace_back(*drawable, drawable->Look());
        }
        switch (drawable->role) {
            case Drawable::Role::Group: survey.group = drawable; break;
            case Drawable::Role::Mask: survey.mask = drawable; break;
            case Drawable::Role::Fade:
                survey.alpha *= static_cast<CanvasGroup*>(drawable)->alpha;
                survey.fades = true;
                break;
            default: found.push_back(drawable);
        }
    }
    return survey;
}

void SceneDrawer::DrawAt(Painter& painter, Drawable& drawable, const Affine& toWorld, float alpha) {
    painter.toWorld = toWorld;
    painter.alpha = alpha;
    drawable.Draw(painter);
}

void SceneDrawer::DrawNode(Painter& painter, const Node& node, const Affine& toWorld, float alpha) {
    const float outerPace = std::exchange(painter.pace, std::max(painter.pace, node.LoopingPace()));
    const Survey survey = Examine(node, painter.pace);
    const float faded = alpha * survey.alpha;
    if (faded > 0 && survey.group != nullptr) {
        // `alpha` goes in without this node's own fade, because `Gather` surveys the group root
        // again and applies it there; passing `faded` would turn a fade of 0.5 into 0.25.
        DrawGroup(painter, node, toWorld, alpha);
        // Clears the marks once the outermost group is done, so that `stamped` is empty again and
        // no mask reaches what is drawn later.
        Stamp(painter, {});
    } else if (faded > 0) {
        // What a canvas group fades, when no looping motion moves it, the renderer may draw whole once and then show
        // at each step of the fade.
        const bool isLayer = survey.fades && faded < 1 && painter.pace == 0;
        const int firstQuad = isLayer ? QuadCount(list) : 0;
        const bool showsOwn = survey.mask == nullptr || static_cast<Mask*>(survey.mask)->showGraphic;
        for (std::size_t i = survey.first; showsOwn && i < found.size(); ++i) {
            if (found[i]->role != Drawable::Role::SpriteMask) {
                DrawAt(painter, *found[i], toWorld, faded);
            }
        }
        survey.mask != nullptr ? DrawMasked(painter, node, toWorld, faded)
                               : DrawChildren(painter, node, toWorld, faded);
        if (isLayer && QuadCount(list) > firstQuad) {
            list.layers.push_back({firstQuad, QuadCount(list) - firstQuad, faded});
        }
    }
    found.resize(survey.first);
    painter.pace = outerPace;
}

void SceneDrawer::DrawChildren(Painter& painter, const Node& node, const Affine& toWorld, float alpha) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (const Node& child = node.Child(i); child.IsActive()) {
            // Only the topmost looping node gets an entry, since its quad range already holds all
            // below it. With the pace above 0, nothing is added to `looping` while `RedrawLooping`
            // walks it.
            if (painter.pace > 0 || !child.HasLoopingMover()) {
                DrawNode(painter, child, toWorld * child.LocalToParent(), alpha);
                continue;
            }
            Looping part{child, toWorld, alpha, painter.state, painter.near, QuadCount(list)};
            DrawNode(painter, child, toWorld * child.LocalToParent(), alpha);
            part.quadCount = QuadCount(list) - part.firstQuad;
            looping.push_back(part);
        }
    }
}

// Clips the children to the bounds of the shape and, where there is a graphic, marks its exact
// form in the stencil. From depth 0, the shape is entered at 0, the children are drawn at 1, and
// the shape is drawn again at 1 to leave. Without a graphic only the rectangle clips.
void SceneDrawer::DrawMasked(Painter& painter, const Node& node, const Affine& toWorld, float alpha) {
    const DrawList::State outside = painter.state;
    const Area outsideNear = painter.near;
    const Ref<Graphic> shape = node.Find<Graphic>();
    painter.toWorld = toWorld;
    const Area bounds =
        painter.ToWorld(shape ? shape->LocalArea() : (node.GetRect() ? node.GetRect()->LocalArea() : Area{}));
    if (!bounds.Overlaps(outside.clip)) {
        // Such as a portrait in a round frame, on a stretch of the map that is about to scroll into view.
        if (bounds.Overlaps(outsideNear)) {
            ReadAheadBelow(painter, node, toWorld);
        }
        return;
    }
    const auto stamp = [&](Stencil stencil, int depthAfter) {
        if (shape) {
            painter.state.stencil = stencil;
            DrawAt(painter, *shape, toWorld, 1);
            painter.state.stencil = Stencil::Paint;
            painter.state.maskDepth = depthAfter;
        }
    };
    painter.state.clip = Intersection(outside.clip, bounds);
    painter.near = Intersection(outsideNear, Painter::Near(bounds));
    stamp(Stencil::Enter, outside.maskDepth + 1);
    DrawChildren(painter, node, toWorld, alpha);
    stamp(Stencil::Leave, outside.maskDepth);
    painter.state = outside;
    painter.near = outsideNear;
}

void SceneDrawer::ReadAheadAll(const Node& root) {
    DrawList unused;
    constexpr float kEverywhere = 1e30f;
    Painter painter(unused, {{-kEverywhere, -kEverywhere}, {kEverywhere, kEverywhere}});
    painter.near = painter.state.clip;
    const std::function<void(const Node&)> readBelow = [&](const Node& node) {
        for (const auto& component : node.Components()) {
            if (component->IsDrawable()) {
                static_cast<const Drawable*>(component.get())->ReadAhead(painter);
            }
        }
        for (int i = 0; i < node.ChildCount(); ++i) {
            readBelow(node.Child(i));
        }
    };
    readBelow(root);
}

// Works on a copy, so the caller's transform stays as it was. Clips of masks further down are not
// applied.
void SceneDrawer::ReadAheadBelow(const Painter& painter, const Node& node, const Affine& toWorld) {
    Painter placed = painter;
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (const Node& child = node.Child(i); child.IsActive()) {
            placed.toWorld = toWorld * child.LocalToParent();
            for (const auto& component : child.Components()) {
                if (const auto* drawable = component->IsDrawable() && component->IsEnabled()
                                               ? static_cast<const Drawable*>(component.get())
                                               : nullptr) {
                    drawable->ReadAhead(placed);
                }
            }
            ReadAheadBelow(placed, child, placed.toWorld);
        }
    }
}

// Gathers the whole subtree before it draws, so that the group's masks are known to its first
// sprite. An inner group appends to both stacks and cuts them back, so it also sees the masks of
// the groups around it.
void SceneDrawer::DrawGroup(Painter& painter, const Node& node, const Affine& toWorld, float alpha) {
    const std::size_t first = sorted.size();
    const std::size_t outerMasks = spriteMasks.size();
    Gather(node, toWorld, alpha, painter.pace, true);
    const std::size_t end = sorted.size();
    // The sequence breaks ties in tree order, since `std::sort` need not keep equal items in
    // place: orders 0, 5, 0 with sequences 3, 4, 5 are drawn as 3, 5, 4.
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(first), sorted.end(), [](const Sorted& a, const Sorted& b) {
        return std::pair(a.order, a.sequence) < std::pair(b.order, b.sequence);
    });
    for (std::size_t i = first; i < end; ++i) {
        const Sorted item = sorted[i];  // A copy, since an inner group grows the stack.
        const float outerPace = std::exchange(painter.pace, item.pace);
        switch (item.drawable->role) {
            case Drawable::Role::Group: DrawGroup(painter, item.drawable->GetNode(), item.toWorld, item.alpha); break;
            case Drawable::Role::Sprite: DrawSprite(painter, item); break;
            default: DrawAt(painter, *item.drawable, item.toWorld, item.alpha);
        }
        painter.pace = outerPace;
    }
    sorted.resize(first);
    spriteMasks.resize(outerMasks);
}

void SceneDrawer::Gather(const Node& node, const Affine& toWorld, float alpha, float pace, bool isGroupRoot) {
    // A looping part is redrawn into one unbroken run of quads, which sorting can scatter among
    // those of its neighbours, so looping motion that starts inside a group rules out a redraw.
    isLoopingApart = isLoopingApart && (pace > 0 || !node.HasLoopingMover());
    pace = std::max(pace, node.LoopingPace());
    const Survey survey = Examine(node, pace);
    // An inner group takes one place in the queue; `DrawGroup` gathers its content and applies its
    // fade when its turn comes, so `alpha` is stored without that fade.
    if (survey.group != nullptr && !isGroupRoot) {
        sorted.push_back({static_cast<SortingGroup*>(survey.group)->sortingOrder, sorted.size(), survey.group, toWorld,
                          alpha, pace});
    } else {
        alpha *= survey.alpha;
        for (std::size_t i = survey.first; i < found.size(); ++i) {
            Drawable* const drawable = found[i];
            const int order =
                drawable->role == Drawable::Role::Sprite ? static_cast<SpriteRenderer*>(drawable)->sortingOrder : 0;
            (drawable->role == Drawable::Role::SpriteMask ? spriteMasks : sorted)
                .push_back({order, sorted.size(), drawable, toWorld, alpha, pace});
        }
        for (int i = 0; i < node.ChildCount(); ++i) {
            if (const Node& child = node.Child(i); child.IsActive()) {
                Gather(child, toWorld * child.LocalToParent(), alpha, pace, false);
            }
        }
    }
    found.resize(survey.first);
}

void SceneDrawer::DrawSprite(Painter& painter, const Sorted& item) {
    const auto& sprite = static_cast<SpriteRenderer&>(*item.drawable);
    painter.toWorld = item.toWorld;
    if (sprite.maskInteraction != MaskInteraction::None && sprite.WouldShow(painter)) {
        // Masks are stamped only when a sprite that would show needs a set other than the one in
        // the stencil, so a run of sprites under the same masks shares one stamping.
        if (!std::ranges::equal(stamped, spriteMasks, {}, &Sorted::drawable, &Sorted::drawable)) {
            Stamp(painter, spriteMasks);
        }
        painter.state.stencil =
            sprite.maskInteraction == MaskInteraction::Inside ? Stencil::PaintMarked : Stencil::PaintUnmarked;
    }
    DrawAt(painter, *item.drawable, item.toWorld, item.alpha);
    painter.state.stencil = Stencil::Paint;
}

// Erases old marks by drawing the same masks again, which is why `stamped` keeps copies with
// transform and pace. With A stamped and A and B asked for, A is unmarked, then A and B are
// marked.
void SceneDrawer::Stamp(Painter& painter, std::span<const Sorted> masks) {
    const auto draw = [&](Stencil stencil) {
        painter.state.stencil = stencil;
        const float outerPace = painter.pace;
        for (const Sorted& mask : stamped) {
            painter.pace = mask.pace;
            DrawAt(painter, *mask.drawable, mask.toWorld, 1);
        }
        painter.pace = outerPace;
    };
    draw(Stencil::Unmark);
    stamped.assign(masks.begin(), masks.end());
    draw(Stencil::Mark);
    painter.state.stencil = Stencil::Paint;
}

}  // namespace Engine
