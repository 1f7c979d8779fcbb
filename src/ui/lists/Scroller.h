#pragma once

#include <optional>

#include "engine/scene/Rect.h"
#include "foundation/core/Approacher.h"
#include "foundation/core/Testable.h"
#include "ui/framework/Callback.h"
#include "ui/lists/LayoutUtility.h"

namespace Tamsel {

/// Moves the scroll view beside it, at once or over a second, so that an element or a point of the world sits at a
/// fraction of the viewport, counted from its bottom or left edge.
class Scroller : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<Scroller>& type);

    void ScrollTo(Engine::Rect& element) { ScrollTo(element, kMiddle); }
    void ScrollTo(const Engine::Rect& element, float ratio);

    /// Only the latest smooth scroll calls back. One that has no way to go does so after a short pause.
    Callback SmoothScrollTo(const Engine::Rect& element, float ratio = kMiddle);
    Callback SmoothScrollTo(Engine::Vec3 location, float ratio);

private:
    static constexpr float kMiddle = 0.5f;

    void WhenCreated() override { approacher.autoUpdating = true; }
    void WhenStarted() override;

    Engine::ScrollView& View() const;
    Callback Approach(float target);

    LayoutUtility::Axis axis = LayoutUtility::Axis::Horizontal;

    Core::CurvedApproacher approacher;
    std::optional<Callback> smoothScrollCallback;
    /// A smooth scroll that a jump has overtaken moves nothing more, but still calls back.
    bool hasJumped = false;
};

}  // namespace Tamsel
