/*
 * Tries to start the onboarding at setup and again at each unlock, until a try finds no other
 * onboarding in the way.
 */
#include "economy/map/MapNodeOnboard.h"

#include "economy/map/MapNodeDisplay.h"
#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(MapNodeOnboard);

void MapNodeOnboard::Describe(Engine::TypeBuilder<MapNodeOnboard>& type) {
    type.Base<Onboard>().Field("mapNode", &MapNodeOnboard::mapNode);
}

void MapNodeOnboard::OnInitializeOnboard() {
    mapNode->OnUnlock.Add(*this, [this] { OnUnlockMapNode(); });
    OnUnlockMapNode();
}

void MapNodeOnboard::OnUnlockMapNode() {
    if (mapNode->IsAvailableOnMap() && StartShowingOnboard() != ShowOnboardStepResult::BusyShowingAnotherOnboard) {
        // While another one is showing, the listener stays for the next unlock.
        mapNode->OnUnlock.RemoveAll(*this);
    }
}
