#pragma once

#include <vector>

#include "engine/scene/Rect.h"
#include "foundation/core/Approacher.h"
#include "ui/lists/LayoutUtility.h"

namespace Tamsel {

/// All of a `LayoutRecycler` that does not depend on what is listed.
///
/// It lays elements end to end in the scroll view at or below its node, downward from the content's top edge, and gives
/// a copy of `elementTemplate` only to those in view. Copies are reused and never destroyed. On either axis the list
/// begins at the normalised position 1.
class LayoutRecyclerBase : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LayoutRecyclerBase>& type);

    /// Asks for the elements again, and binds those in view afresh. Also happens whenever the list is enabled.
    void Refresh() { Build(); }

    /// These bring the element's pivot to this fraction of the viewport, counted from the start of the list.
    void ScrollToIndex(int index, float viewportRatio);
    void SmoothScrollToIndex(int index, float viewportRatio);
    /// 0 for an element in view, -1 for one that lies toward the start of the list, and 1 toward its end.
    int GetIndexViewportDirection(int index) const;

protected:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override { Build(); }

    virtual void OnSmoothScrollComplete() {}
    virtual void OnScroll() {}

    Engine::Ref<Engine::Rect> elementTemplate;
    LayoutUtility::Axis axis = LayoutUtility::Axis::Horizontal;

private:
    /// Where an element lies along the list, and the display that it holds while in view.
    struct RecycleElement {
        Engine::Vec2 range;
        /// With the element's own padding; this decides whether it is in view.
        Engine::Vec2 outerRange;
        Engine::Ref<Engine::Rect> instance;
    };

    /// Fetches the elements, and says how many there are.
    virtual int UpdateElements() = 0;
    virtual float GetElementLength(int index) = 0;
    virtual Engine::Vec2 GetElementPadding(int index) = 0;
    virtual void BindElement(int index, Engine::Node& instance) = 0;

    void Build();
    void CalculateElementRanges(int count);
    void UpdateViewportVisibility();
    void ShowRecycleElement(std::size_t index);
    static void HideRecycledElement(RecycleElement& element);
    Engine::Ref<Engine::Rect> RetrieveInstanceItem();
    /// From the start of the list to the element's pivot.
    float GetElementDistance(const RecycleElement& element) const;
    float GetRecycleElementScrollPosition(float viewportRatio, int index) const;

    LayoutUtility::Padding padding;
    /// Runs the list upward or leftward.
    bool reverse = false;
    float spacing = 0;
    Core::CurvedApproacher smoothScroller;

    float totalDistance = 0;
    Engine::Ref<Engine::ScrollView> scrollView;
    std::vector<RecycleElement> recycleElements;
    /// Every display made so far. The inactive ones are free.
    std::vector<Engine::Ref<Engine::Rect>> instanceItems;
};

/// A list of `T` that may be far too long to give each element a display. A subclass supplies the elements and fills a
/// display for one, and names `LayoutRecyclerBase` as its base when it describes itself.
template <class T>
class LayoutRecycler : public LayoutRecyclerBase {
protected:
    virtual float OnGetElementHeight(int /*index*/, const T& /*element*/) { return elementTemplate->Size().y; }
    virtual float OnGetElementWidth(int /*index*/, const T& /*element*/) { return elementTemplate->Size().x; }
    /// The element's own space: x before it, and y after it.
    virtual Engine::Vec2 OnGetElementPadding(int /*index*/, const T& /*element*/) { return {}; }
    virtual std::vector<T> OnGetElements() { return elements; }
    /// The display is active and in place, and may have shown another element before.
    virtual void OnBindElement(int index, const T& element, Engine::Node& elementInstance) = 0;

    std::vector<T> elements;

private:
    const T& ElementAt(int index) const { return elements.at(static_cast<std::size_t>(index)); }

    int UpdateElements() final {
        elements = OnGetElements();
        return static_cast<int>(elements.size());
    }

    float GetElementLength(int index) final {
        return axis == LayoutUtility::Axis::Vertical ? OnGetElementHeight(index, ElementAt(index))
                                                     : OnGetElementWidth(index, ElementAt(index));
    }

    Engine::Vec2 GetElementPadding(int index) final { return OnGetElementPadding(index, ElementAt(index)); }
    void BindElement(int index, Engine::Node& instance) final { OnBindElement(index, ElementAt(index), instance); }
};

}  // namespace Tamsel
