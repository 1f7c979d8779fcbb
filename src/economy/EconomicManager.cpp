/*
 * Finds the wallet on the manager's own node while initializing, so that the manager can listen to
 * it once started, and passes each currency that falls short to the popup, if one is set.
 */
#include "economy/EconomicManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(EconomicManager);

void EconomicManager::Describe(Engine::TypeBuilder<EconomicManager>& type) {
    type.Base<ManagerBase>().Field("insufficentFundsPopup", &EconomicManager::insufficentFundsPopup);
}

void EconomicManager::Initialize() {
    Manager::Initialize();
    wallet = GetNode().Find<Mercantile::Wallet>();
}

void EconomicManager::OnInsufficientFunds(Mercantile::Currency& currency) {
    if (insufficentFundsPopup) {
        insufficentFundsPopup->Show(currency);
    }
}
