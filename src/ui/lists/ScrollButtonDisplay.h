#pragma once

#include "engine/scene/Rect.h"
#include "ui/lists/LayoutUtility.h"

namespace Engine {
class Image;
}

namespace Tamsel {

/// An arrow beside a scroll view. Its image shows only while there is more content on its side, and its button flings
/// the view that way.
class ScrollButtonDisplay : public Engine::Component {
public:
    using Axis = LayoutUtility::Axis;

    static void Describe(Engine::TypeBuilder<ScrollButtonDisplay>& type);

    void Scroll();

private:
    void WhenStarted() override;
    void EachFrame() override;

    bool HasElements() const;
    bool ShouldShow() const;

    Axis axis = Axis::Horizontal;
    bool autoHide = true;
    /// Optional. The arrow hides while none of its children is active.
    Engine::Ref<Engine::Rect> elementContainer;
    /// The strength of a fling; below 0 it goes toward the lower or left end.
    float scrollAmount = 0;
    Engine::Ref<Engine::ScrollView> scrollView;

    Engine::Ref<Engine::Image> image;
};

}  // namespace Tamsel
