#include "economy/map/BossChestDisplay.h"

#include "economy/boxes/GachaBox.h"
#include "economy/boxes/GachaManager.h"
#include "economy/map/ChallengerDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/campaign/ChallengeManager.h"

namespace {

/// By then the opening popup covers the chest.
constexpr float kBossPageDelay = 1;

}  // namespace

ULVARO_REGISTER(BossChestDisplay);

void BossChestDisplay::Describe(Engine::TypeBuilder<BossChestDisplay>& type) {
    type.Base<ChestMapNodeDisplay>()
        .Field("gachaBox", &BossChestDisplay::gachaBox)
        .Field("displaySource", &BossChestDisplay::displaySource);
}

bool BossChestDisplay::IsAvailable() {
    return ChallengeManager::Instance()->CurrentChallengerLevel() > BossLevel();
}

bool BossChestDisplay::IsCompleted() {
    return ChallengeManager::Instance()->IsBossChestUnlocked(BossLevel());
}

void BossChestDisplay::Open() {
    // Recorded first, so that a save made by the opening holds both the prizes and the empty chest.
    ChallengeManager::Instance()->OpenBossChest(BossLevel());
    GachaManager::Instance()->OpenBox(*gachaBox, this);
    displaySource->SetActive(false);
    RunAfter(kBossPageDelay, [this] { SetActivePage(); });
    UnlockAfterBoxOpening();
}

void BossChestDisplay::OnUpdateDisplay() {
    displaySource->SetActive(true);
}

int BossChestDisplay::BossLevel() const {
    return GetPreviousMapNodeDisplay().As<ChallengerDisplay>()->Level();
}
