/*
 * Fills its node with one displayer for each prize. The displayers are all created first and given
 * their prizes; then either a routine reveals them one after another, or they are all shown at
 * once, after an arrangement has had the chance to place them.
 */
#include "economy/prizes/PrizeDisplayManager.h"

#include "economy/prizes/PrizeDisplay.h"
#include "engine/reflection/Reflect.h"

using Tamsel::Callback;

namespace {

/// From one prize to the next, in seconds.
constexpr float kRevealSpacing = 0.5f;

}  // namespace

ULVARO_REGISTER(PrizeDisplayManager);

void PrizeDisplayManager::Describe(Engine::TypeBuilder<PrizeDisplayManager>& type) {
    type.Field("animated", &PrizeDisplayManager::animated)
        .Field("showClaimed", &PrizeDisplayManager::showClaimed)
        .Field("prizeDisplayer", &PrizeDisplayManager::prizeDisplayer)
        .Field("clearOnDisable", &PrizeDisplayManager::clearOnDisable);
}

void PrizeDisplayManager::WhenDisabled() {
    if (clearOnDisable) {
        Clear();
    }
}

Callback PrizeDisplayManager::DisplayPrizes(const Prize::List& prizes) {
    Clear();
    for (const auto& prize : showClaimed ? prizes : Prize::FilterOutUniqueAndClaimed(prizes)) {
        prizeDisplayers.push_back(Engine::Instantiate(*prizeDisplayer, GetNode()));
        prizeDisplayers.back()->SetPrizeToDisplay(prize);
    }
    // An empty list must not reach `Reveal`, which reads the last displayer after its loop. It
    // takes the path below and gets an instant callback.
    if (animated && GetNode().IsActiveInScene() && !prizeDisplayers.empty()) {
        Callback done;
        StartRoutine(Reveal(done));
        return done;
    }
    const auto arrangement = GetNode().FindAbove<PrizeArrangement>(Engine::Include::Inactive);
    for (const auto& displayer : prizeDisplayers) {
        if (arrangement) {
            arrangement->OnPrizeDisplayerCreated(*displayer);
        }
        displayer->DisplayPrize();
    }
    return Callback::Instant;
}

Callback PrizeDisplayManager::MixAndDisplayPrizes(const std::vector<Prize::List>& prizeSet) {
    return DisplayPrizes(Prize::Mix(prizeSet));
}

void PrizeDisplayManager::Clear() {
    // `Reveal` walks through `prizeDisplayers`, so it has to stop before the list is emptied.
    StopAllRoutines();
    for (const auto& displayer : std::exchange(prizeDisplayers, {})) {
        if (displayer) {
            Engine::Destroy(displayer->GetNode());
        }
    }
}

Engine::Routine PrizeDisplayManager::Reveal(Callback done) {
    for (const auto& displayer : prizeDisplayers) {
        displayer->DisplayPrize();
        co_await Engine::Seconds(kRevealSpacing);
    }
    // Waits for the last entrance as well. Three prizes appear at 0, 0.5 and 1 s and the loop ends
    // at 1.5 s; with an entrance of 0.5 s the callback comes at 2 s.
    co_await Engine::Seconds(prizeDisplayers.back()->GetPrizeDisplay().GetAnimatedTime());
    done.Call();
}
