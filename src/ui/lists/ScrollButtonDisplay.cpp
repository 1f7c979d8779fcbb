#include "ui/lists/ScrollButtonDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"

namespace Tamsel {
namespace {

/// The part of the whole way that a tap jumps before the fling takes over.
constexpr float kNudge = 0.01f;
/// In UI units a second. The content moves against the arrow.
constexpr float kVelocityPerAmount = -1500;
/// In world units. Rounding must not leave the arrow showing at the very end.
constexpr float kLeastOverhang = 0.001f;

}  // namespace

ULVARO_REGISTER(ScrollButtonDisplay);

void ScrollButtonDisplay::Describe(Engine::TypeBuilder<ScrollButtonDisplay>& type) {
    type.Field("axis", &ScrollButtonDisplay::axis)
        .Field("autoHide", &ScrollButtonDisplay::autoHide)
        .Field("elementContainer", &ScrollButtonDisplay::elementContainer)
        .Field("scrollAmount", &ScrollButtonDisplay::scrollAmount)
        .Field("scrollView", &ScrollButtonDisplay::scrollView)
        .Method("Scroll", &ScrollButtonDisplay::Scroll);
}

void ScrollButtonDisplay::WhenStarted() {
    image = GetNode().Find<Engine::Image>();
}

void ScrollButtonDisplay::EachFrame() {
    if (autoHide) {
        image->SetEnabled(HasElements() && ShouldShow());
    }
}

void ScrollButtonDisplay::Scroll() {
    const float position = LayoutUtility::GetNormalizedPosition(*scrollView, axis);
    LayoutUtility::SetNormalizedPosition(*scrollView, axis, position + (scrollAmount >= 0 ? kNudge : -kNudge));
    scrollView->velocity = LayoutUtility::SetAxis(axis, {}, scrollAmount * kVelocityPerAmount);
}

bool ScrollButtonDisplay::HasElements() const {
    if (!elementContainer) {
        return true;
    }
    const Engine::Node& container = elementContainer->GetNode();
    for (int i = 0; i < container.ChildCount(); ++i) {
        if (container.Child(i).IsActiveInScene()) {
            return true;
        }
    }
    return false;
}

bool ScrollButtonDisplay::ShouldShow() const {
    const Engine::Area view = LayoutUtility::WorldArea(scrollView->Viewport());
    const Engine::Area content = LayoutUtility::WorldArea(*scrollView->content);
    const Engine::Vec2 overhang = scrollAmount >= 0 ? content.max - view.max : view.min - content.min;
    return LayoutUtility::GetAxis(axis, overhang) > kLeastOverhang;
}

}  // namespace Tamsel
