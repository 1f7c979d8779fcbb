/*
 * Starts this onboarding when the star bar reports itself full, and moves it on when the box is
 * opened from the bar.
 */
#include "economy/boxes/IntroduceStarOnboard.h"

#include "economy/boxes/GachaBoxBarDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "engine/reflection/Reflect.h"
#include "ui/onboarding/OnboardingManager.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(IntroduceStarOnboard);

void IntroduceStarOnboard::Describe(Engine::TypeBuilder<IntroduceStarOnboard>& type) {
    type.Base<Onboard>();
}

void IntroduceStarOnboard::OnInitializeOnboard() {
    const auto bar = UIManager::Instance()->FindScreen<GachaBoxBarDisplay>();
    bar->OnBarFilled.Add(*this, [this] { OnBarFilled(); });
    bar->OnBoxOpened.Add(*this, [this] { OnBoxOpened(); });
    // The bar may have filled before this began to listen, so a full box is handled at once.
    if (GachaManager::Instance()->IsStarBoxFull()) {
        OnBarFilled();
    }
}

void IntroduceStarOnboard::OnBarFilled() {
    // The bar fills again and again; the place in the chain decides whether that matters.
    if (IsNextInChain()) {
        StartShowingOnboard();
    }
}

void IntroduceStarOnboard::OnBoxOpened() {
    // After the tap's own handlers, so that a tap on the pointed button completes its step once, by itself.
    RunAfter(0, [this] {
        // By now the tap may have ended this onboarding, or the manager may be gone.
        if (const auto manager = OnboardingManager::Instance(); manager && manager->ShowingOnboard().Get() == this) {
            CompleteCurrentStep();
        }
    });
}
