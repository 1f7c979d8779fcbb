/*
 * Checks how prizes are merged and claimed: one-time prizes count once, amounts of a currency are
 * added up, and a ware is new until the player owns it.
 */
#include "economy/prizes/Prize.h"

#include "goods/wallet/Currency.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

using Prizes = GameTest;

std::shared_ptr<Prize> Amount(double value, const std::string& currency) {
    return std::make_shared<Prize>(
        Engine::Content().Load<Mercantile::Currency>("data/currencies/" + currency).OfAmount(value));
}

std::shared_ptr<Prize> Hat(const std::string& name) {
    return std::make_shared<Prize>(Engine::Content().Load<Mercantile::Ware>("data/avatars/wares/hats/" + name));
}

TEST_F(Prizes, MixingDropsWhatWasClaimedAndSumsEachCurrency) {
    const auto once = Amount(5, "coin");
    once->unique = true;
    once->uniqueId = "first win";
    // Claiming a clone is enough to use up the original, since both carry the same uniqueId.
    once->Clone()->Claim();
    Play("balance coin 105");

    std::string mixed;
    for (const auto& prize : Prize::Mix({{Amount(10, "coin"), Hat("cap"), once, once->GetNonUniqueCopy()},
                                         {Amount(3, "jewel"), Hat("crown"), Amount(2, "coin")}})) {
        mixed += prize->ToString() + ";";
    }
    // The claimed prize drops out, but its non-unique copy still counts: 10 + 5 + 2 = 17 coins,
    // listed where coins first appeared.
    EXPECT_EQ(mixed, "Prize: 17 coin;Prize: cap;Prize: crown;Prize: 3 jewel;");
}

TEST_F(Prizes, AWareIsNewAndDiscoveredOnlyOnce) {
    const Engine::Tracked owner;
    int discoveries = 0;
    CharacterManager::Player().AddDiscoveryListener(owner, [&] { ++discoveries; });
    EXPECT_TRUE(Hat("cap")->IsNewPrize());
    // Two equal hats in one claim: the second is no longer new, so the listener hears one
    // discovery.
    Prize::Claim({Hat("cap"), Hat("cap")});
    EXPECT_FALSE(Hat("cap")->IsAvailableForPlayer());
    EXPECT_EQ(discoveries, 1);
}

}  // namespace
