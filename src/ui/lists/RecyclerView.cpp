/*
 * Shows a long list with few row nodes by moving a grid and reusing the rows that leave its
 * window. OnDataChange builds everything from one position and measures the row length, on which
 * all later placing depends. After that, each scroll event runs OnScroll, and UpdateScrap collects
 * the rows now wanted from the attached rows, the cache, the pool or MakeRow, in that order. Rows
 * left over pass through the cache to the pool and are at last destroyed. Jumps and glides are
 * routines that switch inertia off while they run.
 */
#include "ui/lists/RecyclerView.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/PointerTrigger.h"
#include "engine/widgets/ScrollView.h"
#include "ui/lists/LayoutUtility.h"

namespace UI {
namespace {

using Engine::Vec2;

constexpr float kScrollSensitivity = 10;
/// In UI units a frame.
constexpr float kGlideSpeed = 50;
/// A backdrop that cannot be seen, so that drags on empty space reach the list.
constexpr Engine::Color kBackdrop{0, 0, 0, 0.01f};

template <class T>
T& FindOrAdd(Engine::Node& node) {
    const auto found = node.Find<T>();
    return found ? *found : node.Add<T>();
}

}  // namespace

// Tests against the main camera's area, not the list's own rectangle.
bool ViewHolder::IsHidden() const {
    return !Tamsel::LayoutUtility::WorldArea(*itemView->GetRect()).Overlaps(Engine::Camera::Main().WorldArea());
}

void Describe(Engine::EnumBuilder<RecyclerViewBase::Orientation>& type) {
    type.Names({"Vertical", "Horizontal"});
}

void RecyclerViewBase::Describe(Engine::TypeBuilder<RecyclerViewBase>& type) {
    type.Field("decelerationRate", &RecyclerViewBase::decelerationRate)
        .Field("orientation", &RecyclerViewBase::orientation)
        .Field("spacing", &RecyclerViewBase::spacing)
        .Field("isReverse", &RecyclerViewBase::isReverse)
        .Field("poolSize", &RecyclerViewBase::poolSize)
        .Field("cacheSize", &RecyclerViewBase::cacheSize);
}

// The old children go before CreateGrid, or the new grid would be destroyed with them.
// OnDataChange needs that grid, and already asks the subclass for its item count and a first row.
void RecyclerViewBase::WhenCreated() {
    Engine::Node& node = GetNode();
    for (const auto& child : node.Children()) {
        Engine::Destroy(child);
    }
    CreateGrid();
    if (!node.Find<Engine::Image>()) {
        auto& backdrop = node.Add<Engine::Image>();
        backdrop.color = kBackdrop;
        backdrop.hitTarget = true;
    }
    auto& pointer = FindOrAdd<Engine::PointerTrigger>(node);
    pointer.down.Add(*this, [this](const Engine::PointerEvent&) { isClickDown = true; });
    pointer.up.Add(*this, [this](const Engine::PointerEvent&) { isClickDown = false; });
    OnDataChange(0);
}

void RecyclerViewBase::CreateGrid() {
    grid = Engine::Node::Create("Grid", GetNode()).Add<Engine::Rect>();
    // With both anchors and the pivot on the start edge, the anchored position is zero at the
    // start of the list, so Offset can read the scrolled distance straight from it.
    grid->SetAnchorMin(StartEdge());
    grid->SetAnchorMax(StartEdge());
    grid->SetPivot(StartEdge());

    scrollView = FindOrAdd<Engine::ScrollView>(GetNode());
    scrollView->content = grid;
    scrollView->viewport = GetNode().GetRect();
    scrollView->movement = Engine::ScrollView::Movement::Free;
    scrollView->inertia = true;
    scrollView->decelerationRate = decelerationRate;
    scrollView->scrollSensitivity = kScrollSensitivity;
    scrollView->vertical = orientation == Orientation::Vertical;
    scrollView->horizontal = !scrollView->vertical;
    scrollView->valueChanged.Add(*this, [this](Vec2) { OnScroll(); });
}

void RecyclerViewBase::OnDataChange(int position) {
    const int count = GetItemCount();
    // Position 0 is accepted even for an empty list, so that a list that has lost its items still
    // clears its rows.
    if (position < 0 || position >= std::max(count, 1)) {
        return;
    }
    // Keeps OnScroll from touching the rows if the view reports a change while they are being
    // rebuilt.
    isCreating = true;
    for (const auto& child : grid->GetNode().Children()) {
        Engine::DestroyNow(child);
    }
    attachedScrap.clear();
    cache.clear();
    pool.clear();
    limit = 0;

    if (count > 0) {
        Row first = MakeRow();
        rowLength = first->ItemView().GetRect()->Size()[Axis()] * first->ItemView().LocalScale().XY()[Axis()];
        // The measured row is used for the first position below. It skips ThrowToPool, which would
        // destroy it at once if poolSize were 0.
        pool.push_back(std::move(first));
        // The last row has no spacing after it. Ten rows of 100 with spacing 10 are 1090 long, so
        // a view of 400 leaves a limit of 690.
        const float length = RowSize() * static_cast<float>(count) - spacing[Axis()];
        limit = std::max(0.0f, length - GetNode().GetRect()->Size()[Axis()]);
        Rows rows;
        for (int i = position; i < count && i <= position + GetScreenListSize(); ++i) {
            rows.push_back(GetViewHolderForPosition(i));
        }
        attachedScrap = std::move(rows);
    }
    SetOffset(std::min(RowSize() * static_cast<float>(position), limit));
    isCreating = false;
}

void RecyclerViewBase::OnScroll() {
    if (isCreating) {
        return;
    }
    const int count = GetItemCount();
    // An empty list has to be let through by its count, since any_of is false without rows and
    // would lead to a rebuild.
    if (count == 0 || std::ranges::any_of(attachedScrap, [](const Row& row) { return !row->IsHidden(); })) {
        UpdateScrap();
        ClampList();
    } else {
        OnDataChange(Offset() > limit ? count - 1 : 0);
    }
}

void RecyclerViewBase::UpdateScrap() {
    // Rounding can pass a row that is still partly in view, so the loop starts one earlier. At
    // offset 160 with rows of 100, first is 2, but row 1 still shows its last 40.
    const int first = Engine::RoundToInt(std::clamp(Offset(), 0.0f, limit) / RowSize());
    const int last = std::min(first + GetScreenListSize(), GetItemCount() - 1);
    Rows wanted;
    for (int position = std::max(first - 1, 0); position <= last; ++position) {
        wanted.push_back(GetViewHolderForPosition(position));
    }
    // Rows are thrown out only after the wanted ones are taken, so a cached row that is needed
    // again cannot be pushed out first. What remains in the old deque is outside the window.
    for (Row& row : std::exchange(attachedScrap, std::move(wanted))) {
        ThrowToCache(std::move(row));
    }
}

RecyclerViewBase::Row RecyclerViewBase::GetViewHolderForPosition(int position) {
    Row row;
    // A row found here is still bound and in place, so it returns untouched. The pool is not
    // searched by index, because its rows are bound anew and may hold a stale index.
    for (Rows* rows : {&attachedScrap, &cache}) {
        const auto kept = std::ranges::find(*rows, position, &ViewHolder::currentIndex);
        if (kept != rows->end()) {
            row = std::move(*kept);
            rows->erase(kept);
            return row;
        }
    }
    if (pool.empty()) {
        row = MakeRow();
    } else {
        row = std::move(pool.front());
        pool.pop_front();
    }
    // Must precede BindRow, which passes this index on to the subclass.
    row->currentIndex = position;

    Engine::Node& node = row->ItemView();
    node.SetParent(grid->GetNode());
    node.MoveToLast();
    node.SetName(std::to_string(position));
    node.SetActive(true);
    node.GetRect()->SetPivot(StartEdge());
    Vec2 place;
    // Rows run against the grid's motion: in a downward list with a row size of 110, row 3 lies at
    // -330, and an offset of 330 brings it to the start edge.
    place[Axis()] = -Direction() * RowSize() * static_cast<float>(position);
    node.SetLocalPosition(Engine::Vec3::Of(place));
    BindRow(*row);
    return row;
}

// A cached row stays active and bound; it is deactivated only when a newer one pushes it into the
// pool.
void RecyclerViewBase::ThrowToCache(Row row) {
    cache.push_back(std::move(row));
    if (std::ssize(cache) > cacheSize) {
        ThrowToPool(std::move(cache.front()));
        cache.pop_front();
    }
}

void RecyclerViewBase::ThrowToPool(Row row) {
    row->ItemView().SetActive(false);
    pool.push_back(std::move(row));
    if (std::ssize(pool) > poolSize) {
        // The node is destroyed first, as popping frees the holder through which it is reached.
        Engine::Destroy(pool.front()->ItemView());
        pool.pop_front();
    }
}

// OnDataChange makes rows only from the position onward. Near the end, where the limit holds the
// offset back, the rows before it are in view too, and the OnScroll call adds them.
Engine::Routine RecyclerViewBase::JumpTo(int position) {
    scrollView->inertia = false;
    OnDataChange(position);
    co_await Engine::EndOfFrame();
    OnScroll();
    scrollView->inertia = true;
}

Engine::Routine RecyclerViewBase::GlideTo(float target) {
    scrollView->inertia = false;
    target = std::clamp(target, 0.0f, limit);
    float offset = Offset();
    do {
        // Moves at most one step toward the target and lands on it exactly, which makes the
        // comparison below dependable: from 0 to 120 the offsets are 50, 100 and 120.
        offset = std::clamp(target, offset - kGlideSpeed, offset + kGlideSpeed);
        SetOffset(offset);
        co_await Engine::EndOfFrame();
    } while (offset != target && !isClickDown);
    scrollView->inertia = true;
}

Vec2 RecyclerViewBase::StartEdge() const {
    Vec2 edge{0.5f, 0.5f};
    edge[Axis()] += Direction() / 2;
    return edge;
}

// Rounds down, and returns 0 while the row size is not positive, which avoids a division by zero.
// Callers include the row at first plus this number, so they ask for one more.
int RecyclerViewBase::GetScreenListSize() const {
    return RowSize() > 0 ? static_cast<int>(Engine::Camera::Main().ViewSize()[Axis()] / RowSize()) : 0;
}

void RecyclerViewBase::SetOffset(float offset) {
    Vec2 position;
    position[Axis()] = Direction() * offset;
    grid->SetAnchoredPosition(position);
}

void RecyclerViewBase::ClampList() {
    SetOffset(std::clamp(Offset(), 0.0f, limit));
}

std::string RecyclerViewBase::ToString() const {
    const auto indices = [](const Rows& rows) {
        std::string text;
        for (const Row& row : rows) {
            text += Engine::Format("{},", row->currentIndex);
        }
        return text;
    };
    return Engine::Format("Attached: {{{}}} Cache: {{{}}} Pool: {{{}}}", indices(attachedScrap), indices(cache),
                          indices(pool));
}

}  // namespace UI
