/*
 * Sets the trail's target and the colours before showing the effect, so that it starts with both.
 */
#include "match/board/BoardEffects.h"

#include "match/board/Player.h"
#include "match/board/Slot.h"
#include "ui/framework/Effect.h"
#include "ui/framework/TrailTarget.h"

using Engine::Ref;

void ShowOnSlot(Ref<Tamsel::Effect> effect, const Slot& slot, const Player& colorsOf, Ref<Engine::Node> trailTarget) {
    if (!effect) {
        return;
    }
    // Without a target, the trail keeps the one it had.
    if (const auto trail = effect->GetNode().FindBelow<Tamsel::TrailTarget>(Engine::Include::Inactive);
        trail && trailTarget) {
        trail->SetTarget(*trailTarget);
    }
    effect->AssignColorProfile(*colorsOf.colorProfile);
    effect->ShowAt(slot.GetNode().Position());
}
