/*
 * A tap pops up the book and starts a timer that hides it, and the timer's id is kept so that the
 * next tap can cancel it.
 */
#include "ui/widgets/TooltipDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Timer.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(TooltipDisplay);

void TooltipDisplay::Describe(Engine::TypeBuilder<TooltipDisplay>& type) {
    type.Field("showInterval", &TooltipDisplay::showInterval)
        .Method("OnTapDisplay", &TooltipDisplay::OnTapDisplay)
        .Method("Hide", &TooltipDisplay::Hide);
}

void TooltipDisplay::OnTapDisplay() {
    // Without this, an earlier timer would hide the popup too soon: with an interval of 3, taps at
    // 0 and 2 hide it at 5, not at 3.
    Core::Timer::Abort(timeoutId);
    GetNode().Find<Tamsel::PopupBook>()->Popup();
    timeoutId = Core::Timer::Run(Engine::TiedTo(*this, [this] { Hide(); }), showInterval);
}

void TooltipDisplay::Hide() {
    GetNode().Find<Tamsel::PopupBook>()->Hide();
}
