#include "economy/boxes/IntroduceStarOnboard.h"

#include "economy/boxes/GachaBoxBarDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "engine/reflection/Reflect.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(IntroduceStarOnboard);

void IntroduceStarOnboard::Describe(Engine::TypeBuilder<IntroduceStarOnboard>& type) {
    type.Base<Onboard>();
}

void IntroduceStarOnboard::OnInitializeOnboard() {
    UIManager::Instance()->FindScreen<GachaBoxBarDisplay>()->OnBarFilled.Add(*this, [this] { OnBarFilled(); });
    if (GachaManager::Instance()->IsStarBoxFull()) {
        OnBarFilled();
    }
}

void IntroduceStarOnboard::OnBarFilled() {
    if (IsNextInChain()) {
        StartShowingOnboard();
    }
}
