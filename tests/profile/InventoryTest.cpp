/*
 * Drives the inventory page by taps and checks that the loadout, the next match and the page
 * itself agree on what is owned and chosen. Each test starts with the stock given in SetUp and the
 * page open. Choosing takes two steps, opening a slot and then tapping a cell of its chooser, and
 * the outcome is read from the player's loadout, if need be after a restart or in a match.
 */
#include "drive/Table.h"
#include "economy/EconomicManager.h"
#include "engine/graphics/LineRenderer.h"
#include "foundation/core/Pooler.h"
#include "match/board/Ball.h"
#include "match/board/Board.h"
#include "match/board/Powerup.h"
#include "match/board/PowerupStack.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "profile/inventory/LiveCopy.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

class InventoryScreen : public GameTest {
protected:
    void SetUp() override {
        // The tests count on this stock: in the powerup chooser, cell 1 is the swap and cell 2 the
        // bomb.
        Play("give powerups/swap 3\ngive powerups/bomb 1\ngive stones/tide 1\ntap InventoryTab\nwait 0.6");
    }

    // Looked up at each call, so it can still be used after a Restart.
    static Loadout& Chosen() { return CharacterManager::Player().GetLoadout(); }
    static Powerup& PowerupNamed(const std::string& name) {
        return Engine::Content().Load<Powerup>("templates/powerups/" + name);
    }

    void Open(const std::string& slot) { Play("tap " + slot + "\nwait 0.6"); }

    /// The first cell of a chooser is the empty choice.
    void TapCell(const std::string& chooser, int index) {
        // Counts the item displays below the node in tree order; at() throws if there are too few.
        const auto cells = NodeAt(chooser).FindAllBelow<InventoryItemDisplay>();
        Tap(cells.at(index)->GetNode().Position().XY());
        RunSeconds(0.3f);
    }
};

TEST_F(InventoryScreen, OnlyATapOnAFreeCellWritesToASlot) {
    Open("PowerupRow/Slot1");
    TapCell("PowerupChooser", 1);
    Open("PowerupRow/Slot2");
    // Opening a slot must not choose anything by itself.
    EXPECT_FALSE(Chosen().powerups[1]);
    // Three swaps are owned, yet a powerup that is in one slot cannot be put into a second.
    TapCell("PowerupChooser", 1);
    EXPECT_FALSE(Chosen().powerups[1]) << "The swap is in the first slot";
    TapCell("PowerupChooser", 2);
    // Tapping Slot5 must leave no trace: the loadout below still has three places, the third of
    // them empty.
    Open("PowerupRow/Slot5");
    Open("StoneRow/Slot1");
    TapCell("StoneChooser", 1);

    Restart();
    EXPECT_EQ(Chosen().powerups, (std::vector<Engine::Ref<Powerup>>{PowerupNamed("swap"), PowerupNamed("bomb"), {}}));
    EXPECT_EQ(CharacterManager::Player().GetBallsToPlay().at(0)->stoneName, "Tide");

    Open("InventoryTab");
    Open("PowerupRow/Slot1");
    TapCell("PowerupChooser", 0);
    EXPECT_FALSE(Chosen().powerups[0]);
}

TEST_F(InventoryScreen, WhatIsChosenIsInTheNextGameInLoadoutOrder) {
    Play("level 8");
    Open("InventoryTab");
    // Slot1 takes the bomb, Slot3 the swap, and Slot2 stays empty. The match must list bomb before
    // swap, by slot and not by chooser, and close the gap.
    Open("PowerupRow/Slot1");
    TapCell("PowerupChooser", 2);
    Open("PowerupRow/Slot3");
    TapCell("PowerupChooser", 1);
    Open("StoneRow/Slot1");
    TapCell("StoneChooser", 1);

    Play("tap HomeTab\nwait 1\ntap Level8\nwait 0.6\ntap \"Play\"");
    RunUntil([] { return !Drive::Table::IsOver() && Drive::Table::MayHumanMove(); }, "the first turn");

    const Player& human = *Drive::Table::GetBoard().GetPlayerControlledPlayer();
    EXPECT_EQ(human.powerupStack->GetPowerupTemplates(),
              (PowerupStack::Powerups{PowerupNamed("bomb"), PowerupNamed("swap")}));
    EXPECT_EQ(human.GetNode().FindBelow<Ball>()->stoneName, "Tide");
    Play("wait 0.5\nexpect List/Entry0\nexpect \"x1\"\nexpect List/Entry1\nexpect-not List/Entry2");
}

TEST_F(InventoryScreen, APreviewedStoneGoesBackToThePoolWithItsTrail) {
    const auto stone = [](const std::string& name) -> Engine::Node& {
        return Engine::Content().Load<Ball>("templates/stones/" + name).GetNode();
    };
    Engine::Node& stand = NodeAt("Pages/Inventory");
    LiveCopy preview;
    preview.Show(stone("comet"), stand);
    // The preview is the child added last. The reference is kept to recognise the same node when
    // the pool hands it out again.
    const Engine::Ref<Engine::Node> previewed = stand.Children().back();
    EXPECT_FALSE(previewed->FindBelow<Engine::Trail>());

    preview.Show(stone("frost"), stand);
    RunFrames();

    // The trail below proves something only if this is the very node that was previewed, hence the
    // assertion. A stone pooled without its trail would later be played without one.
    ASSERT_EQ(Zezideda::Pooler::Instantiate(stone("comet"), stand), previewed);
    EXPECT_TRUE(previewed->FindBelow<Engine::Trail>());
}

TEST_F(InventoryScreen, ASlotOpensItsChooserAgainAfterThePageWasLeft) {
    Open("StoneRow/Slot1");
    // Leaving the page with the chooser open must close it and clear the selection; otherwise the
    // next tap on the slot could be taken for a second one.
    Play("tap HomeTab\nwait 0.6\ntap InventoryTab\nwait 0.6\nexpect-not \"Done\"\nexpect-not Slot1/Selected");
    Open("StoneRow/Slot1");
    Play("expect StoneRow/Slot1/Selected");
    Play("expect \"Done\"\nback\nwait 0.6\nexpect-not \"Done\"");
    // With the chooser closed, the back key leaves the page for the map, and there asks to quit.
    Play("back\nwait 0.6\nexpect Pages/Home\nexpect-not QuitPopup/Popup/Panel\nback\nuntil \"Quit\"");
}

TEST_F(InventoryScreen, BadgesAndLocksFollowWhatIsOwned) {
    Play("expect NewPowerup\nexpect ShardsTab/Lock/Locked\nexpect-not StonesTab/Lock/Locked");
    TapCell("Sections/Powerups", 1);
    Play("expect-not NewPowerup");

    // Counts how often the wallet reports a lack of funds. The badges have to find out whether a
    // set is complete without causing such a report, so the count must stay 0 while the set is
    // not.
    struct Refusals : Engine::Tracked, Mercantile::Wallet::InsufficientFundsListener {
        void OnInsufficientFunds(Mercantile::Currency& /*currency*/) override { ++count; }
        int count = 0;
    } refusals;
    EconomicManager::GameWallet().AddInsufficientFundsListener(refusals);
    Play("give shards/onyx 6\nwait 0.1\nexpect-not ShardsTab/Lock/Locked\nexpect-not FullSet");
    EXPECT_EQ(refusals.count, 0);
    // The seventh shard and the coins together make the set full; six shards alone did not.
    Play("give coin 100\ngive shards/onyx 1\nexpect FullSet");
}

TEST_F(InventoryScreen, TheLastOfAStackLeavesItsSlot) {
    Powerup& swap = PowerupNamed("swap");
    Powerup& bomb = PowerupNamed("bomb");
    // Written directly, since the chooser does not put one powerup into two slots.
    Chosen().powerups = {swap, bomb, bomb};
    Chosen().ConsumePowerup(swap);
    Chosen().ConsumePowerup(bomb);
    // Of three swaps two remain, so the slot keeps its swap. The only bomb is used up and leaves
    // the first slot that held it, while the second bomb stays.
    EXPECT_EQ(Chosen().powerups, (std::vector<Engine::Ref<Powerup>>{swap, {}, bomb}));
    Play("balance powerups/swap 2\nbalance powerups/bomb 0");

    // A loadout that is not the player's keeps its powerup after use.
    Loadout challengers{.powerups = {swap}};
    challengers.ConsumePowerup(swap);
    EXPECT_TRUE(challengers.HasPowerup(swap));
    EXPECT_FALSE(challengers.HasPowerup(bomb));
}

}  // namespace
