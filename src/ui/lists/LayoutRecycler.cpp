/*
 * Shows a long list through a small pool of displays. `Build` asks the subclass for the elements,
 * works out the stretch that each one takes up, sizes the content to their total and then fills
 * the viewport. From then on each scroll change runs `UpdateViewportVisibility`, which gives a
 * display to the elements that come into view and takes it from those that leave. A display's
 * active flag is what marks it as taken, so showing, hiding and retrieving all depend on it.
 */
#include "ui/lists/LayoutRecycler.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/Numbers.h"

namespace Tamsel {

using Engine::Vec2;
using LayoutUtility::GetAxis;
using LayoutUtility::SetAxis;

void LayoutRecyclerBase::Describe(Engine::TypeBuilder<LayoutRecyclerBase>& type) {
    type.Field("padding", &LayoutRecyclerBase::padding)
        .Field("elementTemplate", &LayoutRecyclerBase::elementTemplate)
        .Field("axis", &LayoutRecyclerBase::axis)
        .Field("reverse", &LayoutRecyclerBase::reverse)
        .Field("spacing", &LayoutRecyclerBase::spacing)
        .Field("smoothScroller", &LayoutRecyclerBase::smoothScroller);
}

void LayoutRecyclerBase::WhenCreated() {
    scrollView = GetNode().FindBelow<Engine::ScrollView>();
    smoothScroller.autoUpdating = true;
    smoothScroller.FloatValueUpdated.Add(
        *this, [this](float position) { LayoutUtility::SetNormalizedPosition(*scrollView, axis, position); });
    smoothScroller.ApproachCompleted.Add(*this, [this] {
        Engine::Log::Info("Scroll Over");
        OnSmoothScrollComplete();
    });
}

void LayoutRecyclerBase::WhenStarted() {
    scrollView->valueChanged.Add(*this, [this](Vec2) {
        UpdateViewportVisibility();
        OnScroll();
    });
    Build();
}

void LayoutRecyclerBase::ScrollToIndex(int index, float viewportRatio) {
    LayoutUtility::SetNormalizedPosition(*scrollView, axis, GetRecycleElementScrollPosition(viewportRatio, index));
}

void LayoutRecyclerBase::SmoothScrollToIndex(int index, float viewportRatio) {
    // Starts the approach from where the view is now, as it may have been dragged since the last
    // one.
    smoothScroller.Set(LayoutUtility::GetNormalizedPosition(*scrollView, axis));
    smoothScroller.Approach(GetRecycleElementScrollPosition(viewportRatio, index));
}

int LayoutRecyclerBase::GetIndexViewportDirection(int index) const {
    // Holding a display is the test for being in view. An index outside the list throws from `at`.
    if (recycleElements.at(static_cast<std::size_t>(index)).instance) {
        return 0;
    }
    const float position = LayoutUtility::GetNormalizedPosition(*scrollView, axis);
    // Positions fall from 1 at the start of the list to 0 at its end, so a larger one lies toward
    // the start.
    return GetRecycleElementScrollPosition(0.5f, index) > position ? -1 : 1;
}

void LayoutRecyclerBase::Build() {
    // Must come before the ranges are recalculated, which clears the records. Displays still
    // active by then would belong to no element and never be found free again.
    for (RecycleElement& element : recycleElements) {
        HideRecycledElement(element);
    }
    CalculateElementRanges(UpdateElements());
    Engine::Rect& content = *scrollView->content;
    content.SetSizeDelta(SetAxis(axis, content.SizeDelta(), totalDistance));
    UpdateViewportVisibility();
}

void LayoutRecyclerBase::CalculateElementRanges(int count) {
    recycleElements.clear();
    totalDistance = 0;
    for (int i = 0; i < count; ++i) {
        const float length = GetElementLength(i);
        const Vec2 own = GetElementPadding(i);
        // Half the spacing goes to each side of a gap, and the outer ends get the list's padding
        // instead. With lengths of 100, spacing 20 and padding of 10 at both ends, two elements
        // without padding of their own take 10 to 110 and 130 to 230, for a total of 240.
        const float outerStart = totalDistance + (i == 0 ? padding.start : spacing / 2);
        const float start = outerStart + own.x;
        const float outerEnd = start + length + own.y;
        recycleElements.push_back({{start, start + length}, {outerStart, outerEnd}, {}});
        totalDistance = outerEnd + (i == count - 1 ? padding.end : spacing / 2);
    }
}

void LayoutRecyclerBase::UpdateViewportVisibility() {
    const float view = GetAxis(axis, scrollView->Viewport().Size());
    const float scrollable = GetAxis(axis, scrollView->content->Size()) - view;
    // Converts the position to a distance from the start of the list. For content of 1000 in a
    // view of 300, position 1 gives the window 0 to 300, and position 0 gives 700 to 1000.
    const float start = scrollable * (1 - LayoutUtility::GetNormalizedPosition(*scrollView, axis));
    for (std::size_t i = 0; i < recycleElements.size(); ++i) {
        // Elements are visited in list order, so on scrolling back an element may be shown before
        // a later one is hidden. The pool can therefore outgrow the number in view.
        if (Core::IsIntersecting(recycleElements[i].outerRange, {start, start + view})) {
            ShowRecycleElement(i);
        } else {
            HideRecycledElement(recycleElements[i]);
        }
    }
}

void LayoutRecyclerBase::ShowRecycleElement(std::size_t index) {
    RecycleElement& element = recycleElements[index];
    // An element that stays in view keeps its display and is not bound again on each scroll.
    if (element.instance) {
        return;
    }
    element.instance = RetrieveInstanceItem();
    Engine::Rect& instance = *element.instance;
    // Activated straight away, as the next `RetrieveInstanceItem` would otherwise hand out the
    // same display.
    instance.GetNode().SetActive(true);
    instance.SetAnchorMin({0.5f, 1});
    instance.SetAnchorMax({0.5f, 1});
    // Gives -1 for a vertical list and 1 for a horizontal one, and the opposite when `reverse` is
    // set.
    const float direction = (axis == LayoutUtility::Axis::Vertical) == reverse ? 1 : -1;
    instance.SetAnchoredPosition(SetAxis(axis, {}, direction * GetElementDistance(element)));
    BindElement(static_cast<int>(index), instance.GetNode());
}

void LayoutRecyclerBase::HideRecycledElement(RecycleElement& element) {
    if (element.instance) {
        // Deactivating returns the display to the pool; it stays in `instanceItems`.
        std::exchange(element.instance, nullptr)->GetNode().SetActive(false);
    }
}

Engine::Ref<Engine::Rect> LayoutRecyclerBase::RetrieveInstanceItem() {
    for (const auto& instance : instanceItems) {
        if (!instance->GetNode().IsActive()) {
            return instance;
        }
    }
    return instanceItems.emplace_back(Engine::Instantiate(*elementTemplate, scrollView->content->GetNode()));
}

float LayoutRecyclerBase::GetElementDistance(const RecycleElement& element) const {
    return std::lerp(element.range.x, element.range.y, GetAxis(axis, elementTemplate->Pivot()));
}

float LayoutRecyclerBase::GetRecycleElementScrollPosition(float viewportRatio, int index) const {
    const float distance = std::abs(GetElementDistance(recycleElements.at(static_cast<std::size_t>(index))));
    const float view = GetAxis(axis, scrollView->Viewport().Size());
    return 1 - LayoutUtility::GetScrolledShare(distance, totalDistance, view, viewportRatio);
}

}  // namespace Tamsel
