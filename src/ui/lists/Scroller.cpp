/*
 * Both kinds of scroll turn an element or location into a normalized position through
 * `LayoutUtility`. A jump sets that position on the view at once, while a smooth scroll hands it
 * to the approacher, whose updates move the view and whose completion fires the stored callback.
 * Both subscriptions are made in `WhenStarted`, so a smooth scroll has no effect on the view
 * before that.
 */
#include "ui/lists/Scroller.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"

namespace Tamsel {
namespace {

constexpr float kPauseWithoutMove = 0.5f;

}  // namespace

ULVARO_REGISTER(Scroller);

void Scroller::Describe(Engine::TypeBuilder<Scroller>& type) {
    type.Field("axis", &Scroller::axis)
        .Method("ScrollTo", Engine::Overload<Engine::Rect&>(&Scroller::ScrollTo), Zekko::TestHookAttribute{});
}

void Scroller::WhenStarted() {
    approacher.FloatValueUpdated.Add(*this, [this](float position) {
        if (!hasJumped) {
            LayoutUtility::SetNormalizedPosition(View(), axis, position);
        }
    });
    approacher.ApproachCompleted.Add(*this, [this] {
        // The member is emptied before the call, so a callback that starts another smooth scroll
        // can store a new one here without losing it.
        if (const auto callback = std::exchange(smoothScrollCallback, std::nullopt)) {
            callback->Call();
        }
    });
}

Engine::ScrollView& Scroller::View() const {
    return *GetNode().Find<Engine::ScrollView>();
}

void Scroller::ScrollTo(const Engine::Rect& element, float ratio) {
    hasJumped = true;
    LayoutUtility::SetNormalizedPosition(View(), axis,
                                         LayoutUtility::GetRecycleElementScrollPosition(View(), axis, ratio, element));
}

Callback Scroller::SmoothScrollTo(const Engine::Rect& element, float ratio) {
    return Approach(LayoutUtility::GetRecycleElementScrollPosition(View(), axis, ratio, element));
}

Callback Scroller::SmoothScrollTo(Engine::Vec3 location, float ratio) {
    return Approach(LayoutUtility::GetScrollPosition(View(), axis, ratio, location));
}

Callback Scroller::Approach(float target) {
    const float current = LayoutUtility::GetNormalizedPosition(View(), axis);
    if (current == target) {
        smoothScrollCallback.reset();
        return Callback::After(kPauseWithoutMove);
    }
    // Lets the approacher's updates move the view again after an earlier `ScrollTo` had shut them
    // out.
    hasJumped = false;
    // Starts from where the view is now, since a jump moves it without telling the approacher.
    approacher.Set(current);
    approacher.Approach(target);
    return smoothScrollCallback.emplace();
}

}  // namespace Tamsel
