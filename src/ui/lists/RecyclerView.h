#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Rect.h"

namespace Engine {
class ScrollView;
}

namespace UI {

/// One row of a `RecyclerView`. A subclass keeps what it needs to fill the row.
class ViewHolder {
public:
    explicit ViewHolder(Engine::Node& itemView) : itemView(itemView) {}
    virtual ~ViewHolder() = default;

    Engine::Node& ItemView() const { return *itemView; }
    int GetAdapterPosition() const { return currentIndex; }
    /// No part of it is on the screen.
    bool IsHidden() const;

private:
    friend class RecyclerViewBase;

    Engine::Ref<Engine::Node> itemView;
    int currentIndex = 0;
};

/// All of a `RecyclerView` that does not depend on its row class.
///
/// It replaces its node's children by a scrolling "Grid" of equal rows, of which only a screenful exists. A row that
/// leaves the screen waits in the cache, from where it returns as it is, and then in the pool, from where it is bound
/// anew; only one that is pushed out of the pool is destroyed.
class RecyclerViewBase : public Engine::Component {
public:
    enum class Orientation { Vertical, Horizontal };

    static void Describe(Engine::TypeBuilder<RecyclerViewBase>& type);

    /// Makes all rows afresh, with this one first in view. Ignores a position that the list does not have.
    void OnDataChange(int position);
    void NotifyDatasetChanged() { OnDataChange(0); }

    void ScrollTo(int position) { StartRoutine(JumpTo(position)); }
    /// These glide, until the player presses the list. `fractions` is of the whole way.
    void SmothScrollTo(int position) { StartRoutine(GlideTo(RowSize() * static_cast<float>(position))); }
    void ScrollBy(Engine::Vec2 fractions) { StartRoutine(GlideTo(fractions[Axis()] * limit)); }

    /// The indices of the attached, the cached and the pooled rows.
    std::string ToString() const;

protected:
    void WhenCreated() override;

    virtual int GetItemCount() = 0;

private:
    using Row = std::unique_ptr<ViewHolder>;
    using Rows = std::deque<Row>;

    virtual Row MakeRow() = 0;
    virtual void BindRow(ViewHolder& row) = 0;

    void CreateGrid();
    void OnScroll();
    void UpdateScrap();
    Row GetViewHolderForPosition(int position);
    void ThrowToCache(Row row);
    void ThrowToPool(Row row);

    Engine::Routine JumpTo(int position);
    Engine::Routine GlideTo(float target);

    int Axis() const { return orientation == Orientation::Vertical ? 1 : 0; }
    /// The sign of the way that the grid moves to show later rows.
    float Direction() const { return (orientation == Orientation::Vertical) != isReverse ? 1 : -1; }
    /// The middle of the edge that the list begins at.
    Engine::Vec2 StartEdge() const;
    float RowSize() const { return rowLength + spacing[Axis()]; }
    int GetScreenListSize() const;
    /// How far the list is scrolled from its start.
    float Offset() const { return Direction() * grid->AnchoredPosition()[Axis()]; }
    void SetOffset(float offset);
    void ClampList();

    float decelerationRate = 0.5f;
    Orientation orientation = Orientation::Vertical;
    Engine::Vec2 spacing;
    /// Runs the rows upward or leftward.
    bool isReverse = false;
    int poolSize = 3;
    int cacheSize = 3;

    Rows attachedScrap;
    /// These two have the oldest first.
    Rows cache;
    Rows pool;
    Engine::Ref<Engine::ScrollView> scrollView;
    Engine::Ref<Engine::Rect> grid;
    float rowLength = 0;
    /// The greatest offset.
    float limit = 0;
    bool isCreating = false;
    bool isClickDown = false;
};

void Describe(Engine::EnumBuilder<RecyclerViewBase::Orientation>& type);

/// A list of equal rows, each held by a `T`, which is a `ViewHolder` made from the row's node. A subclass is its
/// adapter, and names `RecyclerViewBase` as its base when it describes itself.
template <std::derived_from<ViewHolder> T>
class RecyclerView : public RecyclerViewBase {
protected:
    /// A new node with a rectangle.
    virtual Engine::Node& OnCreateViewHolder() = 0;
    virtual void OnBindViewHolder(T& holder, int index) = 0;

private:
    std::unique_ptr<ViewHolder> MakeRow() final { return std::make_unique<T>(OnCreateViewHolder()); }
    void BindRow(ViewHolder& row) final { OnBindViewHolder(static_cast<T&>(row), row.GetAdapterPosition()); }
};

}  // namespace UI
