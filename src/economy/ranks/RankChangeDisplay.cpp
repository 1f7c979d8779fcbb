/*
 * Shows a player's rank and plays the change after a game. Display sets a rank at once, while
 * ChangeRank plays the step to a new one and returns a callback that marks its end. A non-zero
 * change goes through ShowChange, which puts up the label, starts the count after a wait and picks
 * one of two endings. Within a sub-rank, simpleRankChange lets OnFinishApproach fire the callback;
 * across sub-ranks, a separate timer swaps the badge and fires it after the effect. The count runs
 * from the number on display, so Display with the old rank belongs before ChangeRank.
 */
#include "economy/ranks/RankChangeDisplay.h"

#include <cmath>

#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/DuelRankManager.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/Effect.h"

ULVARO_REGISTER(RankChangeDisplay);

namespace {

/// The wait before the count, the count itself, and the pause after a change that stays in its sub-rank.
constexpr float kCountDelay = 1;
constexpr float kCountTime = 1;
// Runs from the end of the count, so a change inside a sub-rank reports back after about 1 + 1 + 1
// = 3 seconds.
constexpr float kSimpleChangeEnd = 1;
/// How long a change of nothing stays on the screen.
constexpr float kNoChangeTime = 1.8F;

}  // namespace

void RankChangeDisplay::Describe(Engine::TypeBuilder<RankChangeDisplay>& type) {
    type.Field("rankUpDelay", &RankChangeDisplay::rankUpDelay)
        .Field("rankDownDelay", &RankChangeDisplay::rankDownDelay)
        .Field("rankApproacher", &RankChangeDisplay::rankApproacher)
        .Field("rankUpEffect", &RankChangeDisplay::rankUpEffect)
        .Field("rankDownEffect", &RankChangeDisplay::rankDownEffect)
        .Field("rankUpAnimatable", &RankChangeDisplay::rankUpAnimatable)
        .Field("fromRanks", &RankChangeDisplay::fromRanks)
        .Field("toRanks", &RankChangeDisplay::toRanks)
        .Field("rankUp", &RankChangeDisplay::rankUp)
        .Field("rankDown", &RankChangeDisplay::rankDown)
        .Field("rankUpText", &RankChangeDisplay::rankUpText)
        .Field("rankDownText", &RankChangeDisplay::rankDownText)
        .Field("rankText", &RankChangeDisplay::rankText)
        .Field("rankTextChangeAnimatable", &RankChangeDisplay::rankTextChangeAnimatable)
        .Field("duelRankList", &RankChangeDisplay::duelRankList)
        .Field("duelRankDisplay", &RankChangeDisplay::duelRankDisplay, Engine::Transient{})
        .Field("simpleRankChange", &RankChangeDisplay::simpleRankChange, Engine::Transient{})
        .Method("Display", &RankChangeDisplay::Display);
}

void RankChangeDisplay::WhenCreated() {
    duelRankDisplay = GetNode().FindBelow<DuelRankDisplay>(Engine::Include::Inactive);
}

// Clears what a change cut short by hiding may have left. A stale simpleRankChange would let the
// count of a later change across sub-ranks fire the callback before its effect has played.
void RankChangeDisplay::WhenEnabled() {
    HideLabels();
    simpleRankChange = false;
}

// The list set on this display wins over the manager's. ShowChange uses the result unchecked, so a
// non-zero change needs one of the two.
Engine::Ref<DuelRankList> RankChangeDisplay::List() const {
    if (duelRankList) {
        return duelRankList;
    }
    const auto manager = DuelRankManager::Find();
    return manager ? manager->duelRankList : nullptr;
}

void RankChangeDisplay::HideLabels() const {
    for (const auto& label : {rankUp, rankDown}) {
        if (label) {
            label->GetNode().SetActive(false);
        }
    }
}

void RankChangeDisplay::Display(int rank) {
    // A screen may set the rank before the page that holds this display was ever shown.
    if (!duelRankDisplay)
        duelRankDisplay = GetNode().FindBelow<DuelRankDisplay>(Engine::Include::Inactive);
    duelRankDisplay->Display(rank);
    rankText->SetText(Core::Comma(rank));
    rankApproacher.Set(static_cast<float>(rank));
    targetRank = rank;
    HideLabels();
}

Tamsel::Callback RankChangeDisplay::ChangeRank(int rank, int rankAmount) {
    // A fresh callback for this change; a badge swap still pending from an earlier one keeps its
    // own copy.
    callback = Tamsel::Callback();
    HideLabels();
    if (rankAmount == 0) {
        RunAfter(kNoChangeTime, callback.Caller());
    } else if (rankAmount < 0) {
        // A fall has no animation of its own, hence the null.
        ShowChange({rankDownText, "-", rankDownEffect, rankDownDelay, rankDown, nullptr}, rank, rankAmount);
    } else {
        ShowChange({rankUpText, "+", rankUpEffect, rankUpDelay, rankUp, rankUpAnimatable}, rank, rankAmount);
    }
    return callback;
}

void RankChangeDisplay::ShowChange(const Direction& direction, int rank, int amount) {
    targetRank = rank + amount;
    // The prefix carries the sign, so the amount goes in without one: -30 becomes "-" and "30".
    direction.text->SetText(direction.prefix + Core::Comma(std::abs(amount)));
    direction.label->GetNode().SetActive(true);
    RunAfter(kCountDelay, [this] {
        // Worked out when the count starts, from the number then on display, so that small and
        // large changes take equally long: 1200 to 1170 gives 30 steps per second for one second.
        rankApproacher.stepsPerSecond =
            std::abs(static_cast<float>(targetRank) - rankApproacher.displayValue) / kCountTime;
        rankApproacher.Approach(static_cast<float>(targetRank));
    });
    const auto list = List();
    // The badge is already right here, so no swap is scheduled and OnFinishApproach ends the
    // change instead.
    if (list->AreInSameRank(rank, targetRank)) {
        simpleRankChange = true;
        return;
    }
    const auto colorBelow = [](const std::vector<Engine::Ref<Engine::Rect>>& roots, Engine::Color color) {
        for (const auto& root : roots) {
            Tamsel::ColorProfileAssign::AssignAllComponents(root->GetNode(), color, Engine::Include::Inactive);
        }
    };
    // These are tier colours: a step between two sub-ranks of one tier gives both groups the same
    // colour.
    colorBelow(fromRanks, list->GetDuelRank(rank)->contextColor);
    colorBelow(toRanks, list->GetDuelRank(targetRank)->contextColor);
    if (direction.animatable) {
        direction.animatable->Play();
    }
    // The delay counts from the start of the change, not from the end of the count: 1.5 seconds
    // would swap the badge halfway through it. The effect and the callback are captured by value,
    // because the Direction is a temporary of ChangeRank and the callback member may be replaced
    // before this runs. The target rank is read only when it runs.
    RunAfter(direction.delay, [this, effect = direction.effect, done = callback] {
        duelRankDisplay->Display(targetRank);
        if (effect) {
            effect->Show().Then(done.Caller());
        } else {
            done.Call();
        }
    });
}

void RankChangeDisplay::OnValueChange() {
    // The pill keeps the whole change while the number counts to it: counted down with the number, it would end on a
    // change of nothing ("-0") beside the rank that it reached.
    rankText->SetText(Core::Comma(rankApproacher.DisplayValueInt()));
    if (rankTextChangeAnimatable) {
        rankTextChangeAnimatable->Play();
    }
}

void RankChangeDisplay::OnFinishApproach() {
    // A change across sub-ranks also ends its count here, but its callback belongs to the badge
    // swap, so it passes through without firing.
    if (simpleRankChange) {
        simpleRankChange = false;
        RunAfter(kSimpleChangeEnd, callback.Caller());
    }
}
