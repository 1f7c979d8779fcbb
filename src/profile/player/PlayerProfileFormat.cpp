// The stored form of the player's record, and the check that follows its load.

#include <algorithm>

#include "economy/prizes/Prize.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Currency.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/player/PlayerProfile.h"

namespace {

// Null entries count as slots here: the powerup list is measured by its length, not by what it
// holds.
constexpr std::size_t kFirstPowerupSlots = 3;
// Upgrade brings the onboarding numbering of a save to this version. Its last step writes the
// constant directly, so a further version needs that step to write 2 itself, or saves at 1 would
// jump over the new step.
constexpr int kOnboardVersion = 2;

}  // namespace

ULVARO_REGISTER(PlayerProfile);

void RankedGame::Describe(Engine::TypeBuilder<RankedGame>& type) {
    type.Field("gameId", &RankedGame::gameId)
        .Field("heldRank", &RankedGame::heldRank)
        .Field("rankChange", &RankedGame::rankChange)
        .Field("newRank", &RankedGame::newRank)
        .Field("won", &RankedGame::won)
        .Field("redeemed", &RankedGame::redeemed)
        .Field("paid", &RankedGame::paid);
}

// The order of these calls is separate from that of the members in the class: onboardVersion comes
// before completedApartOnboards here and after it there. The discovery signal, the authored avatar
// view and the map of editable looks are left out, so they are not stored.
void PlayerProfile::Describe(Engine::TypeBuilder<PlayerProfile>& type) {
    type.Field("playerId", &PlayerProfile::playerId)
        .Field("unlockedPowerups", &PlayerProfile::unlockedPowerups)
        .Field("_1", &PlayerProfile::marker)
        .Field("purseAmount", &PlayerProfile::purseAmount)
        .Field("currencies", &PlayerProfile::currencies)
        .Field("smsCodes", &PlayerProfile::smsCodes)
        .Field("firstOpenedTime", &PlayerProfile::firstOpenedTime)
        .Field("lastUpdatedTime", &PlayerProfile::lastUpdatedTime, Engine::Ticking{})
        .Field("counters", &PlayerProfile::counters)
        .Field("challengeIndex", &PlayerProfile::challengeIndex)
        .Field("challengeXP", &PlayerProfile::challengeXP)
        .Field("totalChallengeXP", &PlayerProfile::totalChallengeXP)
        .Field("challengerProgresses", &PlayerProfile::challengerProgresses)
        .Field("challengerProgressV2", &PlayerProfile::challengerProgressV2)
        .Field("gachaBoxLevel", &PlayerProfile::gachaBoxLevel)
        .Field("gachaStars", &PlayerProfile::gachaStars)
        .Field("unclaimedGachaPrizes", &PlayerProfile::unclaimedGachaPrizes)
        .Field("gachaBoxStats", &PlayerProfile::gachaBoxStats)
        .Field("equippedInventory", &PlayerProfile::equippedInventory)
        .Field("inventory", &PlayerProfile::inventory)
        .Field("undiscoveredInventory", &PlayerProfile::undiscoveredInventory)
        .Field("multiWareInventory", &PlayerProfile::multiWareInventory)
        .Field("undiscoveredMultiWareInventory", &PlayerProfile::undiscoveredMultiWareInventory)
        .Field("loadout", &PlayerProfile::loadout)
        .Field("avatarView", &PlayerProfile::avatarView)
        .Field("lookIndex", &PlayerProfile::lookIndex)
        .Field("looks", &PlayerProfile::looks)
        .Field("challengeStats", &PlayerProfile::challengeStats)
        .Field("multiplayerStats", &PlayerProfile::multiplayerStats)
        .Field("itemsBought", &PlayerProfile::itemsBought)
        .Field("photoCounter", &PlayerProfile::photoCounter)
        .Field("photoNameCounter", &PlayerProfile::photoNameCounter)
        .Field("learnedGameRules", &PlayerProfile::learnedGameRules)
        .Field("completedOnboards", &PlayerProfile::completedOnboards)
        .Field("onboardVersion", &PlayerProfile::onboardVersion)
        .Field("completedApartOnboards", &PlayerProfile::completedApartOnboards)
        .Field("tutoredPowerups", &PlayerProfile::tutoredPowerups)
        .Field("shardsUnlocked", &PlayerProfile::shardsUnlocked)
        .Field("reservedTickets", &PlayerProfile::reservedTickets)
        .Field("claimedPrizes", &PlayerProfile::claimedPrizes)
        .Field("multiplayerIntroduced", &PlayerProfile::multiplayerIntroduced)
        .Field("changedPlayerUsername", &PlayerProfile::changedPlayerUsername)
        .Field("lastSessionPlayerId", &PlayerProfile::lastSessionPlayerId)
        .Field("migratedFromLegacyDatabase", &PlayerProfile::migratedFromLegacyDatabase)
        .Field("lastSessionBackendPlayerId", &PlayerProfile::lastSessionBackendPlayerId)
        .Field("locationInformation", &PlayerProfile::locationInformation)
        .Field("iosDeviceNotificationToken", &PlayerProfile::iosDeviceNotificationToken)
        .Field("PlayerReviewRequested", &PlayerProfile::PlayerReviewRequested)
        .Field("gameReview", &PlayerProfile::gameReview)
        .Field("grantedPurchases", &PlayerProfile::grantedPurchases)
        .Field("rankedGames", &PlayerProfile::rankedGames)
        .Field("wheelSpinOwed", &PlayerProfile::wheelSpinOwed);
}

// Missing entries go first, because the later steps count what is left: a list that holds nothing
// but null looks has to become empty before the test that gives it a new one.
void PlayerProfile::OnPersistentLoadValidate() {
    DropMissingEntries();
    inventory.AddInventory(DefaultInventory());
    // This keeps the rule that whatever is equipped is also owned, even if a save lists a ware
    // only as equipped.
    inventory.AddInventory(equippedInventory);

    if (!avatarView.avatarControl) {
        avatarView = authoredAvatarView;
    }
    if (looks.empty()) {
        looks.push_back(std::make_shared<Look>());
    }
    // There is at least one look by now, which clamp needs: with none the upper bound would be -1,
    // below the lower one, and the result undefined. With two looks a stored index of 5 becomes 1,
    // and -1 becomes 0.
    lookIndex = std::clamp(lookIndex, 0, static_cast<int>(looks.size()) - 1);
    if (loadout.balls.empty()) {
        loadout.balls.emplace_back();
    }
    Upgrade();
}

// The loadout is not touched, because a null among its powerups is an empty slot and not a lost
// entry.
void PlayerProfile::DropMissingEntries() {
    std::erase(looks, nullptr);
    // TimeManager dereferences the stored counters without a test, so no null may stay among them.
    std::erase(counters, nullptr);
    std::erase(challengerProgressV2.challengerRanks, nullptr);
    std::erase(unlockedPowerups, nullptr);
    std::erase(tutoredPowerups, nullptr);
    std::erase_if(currencies, [](const auto& amount) { return !amount.currency; });
    std::erase_if(unclaimedGachaPrizes, [](const auto& prize) { return !prize || !prize->HasContent(); });
    std::erase_if(multiWareInventory.multiItems, [](const auto& stack) { return !stack.ware; });
    for (auto* wares : {&inventory, &equippedInventory, &undiscoveredInventory, &undiscoveredMultiWareInventory}) {
        wares->Trim();
    }
    // Looks carry inventories of their own. The loop may dereference them because the null looks
    // were erased above.
    for (const auto& look : looks) {
        look->Inventory().Trim();
    }
}

// The onboarding steps run in order and each raises the version for the next, so one load carries
// a save through both. A save at version 0 with 6 onboardings done goes to 7 and version 1, then
// counts as past the avatar set-up and reaches version 2. At version 2 neither step runs, so the
// number is not shifted twice.
void PlayerProfile::Upgrade() {
    if (loadout.powerups.size() < kFirstPowerupSlots) {
        loadout.powerups.assign(kFirstPowerupSlots, nullptr);
    }
    // Zero stays zero, as it means that no onboarding was finished.
    if (onboardVersion == 0) {
        // The first numbering of the onboardings began one later.
        completedOnboards += completedOnboards > 0 ? 1 : 0;
        onboardVersion = 1;
    }
    if (onboardVersion == 1) {
        // The avatar set-up was the last of the chain: a player past it has done it.
        if (completedOnboards >= kAvatarSetupOnboard &&
            std::ranges::find(completedApartOnboards, kAvatarSetupOnboard) == completedApartOnboards.end()) {
            completedApartOnboards.push_back(kAvatarSetupOnboard);
        }
        onboardVersion = kOnboardVersion;
    }
    // This is bound to no version and runs at every load. It sets the flag and does not clear it,
    // so a rating already recorded in gameReview survives a counter of 0.
    if (PlayerReviewRequested > 0) {
        gameReview.IsRated = true;
    }
}
