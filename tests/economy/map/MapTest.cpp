/*
 * Drives the campaign map by taps, drags and waits, and checks which nodes open, where the view
 * stands and which popups come up. Wins are not played here: WinAway unlocks levels while the menu
 * is off, and the map catches up once it is shown again. Faces reduces nodes to letters: C for one
 * that is passed, U for the one that is open and L for one still locked. The last tests compare
 * areas on screen, to make sure that the shell covers no stop or sign.
 */
#include "drive/Targets.h"
#include "economy/boxes/GachaBoxOpenDisplay.h"
#include "economy/map/ChallengerDisplay.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "economy/map/ChallengerSetDisplay.h"
#include "engine/base/Format.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "ui/framework/PopupBook.h"
#include "ui/shell/UIManager.h"

namespace {

class Map : public GameTest {
protected:
    using GameTest::GameTest;

    static ChallengeManager& Campaign() { return *ChallengeManager::Instance(); }

    /// Leaves the map, wins this many levels in a row, and comes back to it.
    static void WinAway(int levels) {
        NodeAt("Main/Menu").SetActive(false);
        for (int i = 0; i < levels; ++i) {
            // The current level is read anew each time, so every turn unlocks one more. With zero
            // levels the map is just left and entered again.
            ChallengeManager::Player().challengerProgressV2.UnlockChallenger(Campaign().CurrentChallengerLevel() + 1);
        }
        NodeAt("Main/Menu").SetActive(true);
    }

    /// The face that each node shows, by its first letter.
    static std::string Faces(std::initializer_list<std::string> nodes) {
        std::string faces;
        for (const std::string& node : nodes) {
            for (const auto& face : NodeAt(node + "/Faces").Children()) {
                // A node with two active faces adds two letters and one with none adds nothing, so
                // either would break the comparison.
                faces += face->IsActive() ? face->Name().substr(0, 1) : "";
            }
        }
        return faces;
    }

    static bool IsCentred(std::string_view node) {
        // Compares heights alone, as the map scrolls up and down.
        return std::abs(NodeAt(node).Position().y - Drive::MiddleOf(NodeAt("Home/Map/Viewport")).y) < 0.1f;
    }
};

TEST_F(Map, HasANodeForEveryLevelInOrder) {
    int level = 0;
    for (const auto& node : At<ChallengerMapDisplay>("Home/Map").Nodes()) {
        // Nodes of another kind are passed over and leave no gap in the count.
        if (const auto challenger = node.As<ChallengerDisplay>()) {
            EXPECT_EQ(challenger->Level(), ++level);
        }
    }
    // After the loop this is the last node's level, and the campaign must end at that very level.
    EXPECT_TRUE(Campaign().GetChallengerAtLevel(level));
    EXPECT_FALSE(Campaign().GetChallengerAtLevel(level + 1));
}

TEST_F(Map, OpensOnTheCurrentNodeAndItsTabScrollsBackThere) {
    Play("level 23");
    EXPECT_EQ(Faces({"Chest20", "Level22", "Level23", "Level24"}), "CCUL");
    EXPECT_TRUE(IsCentred("Level23"));
    Play("drag Level23 0 -700\nwait 2");
    EXPECT_FALSE(IsCentred("Level23"));
    Play("tap HomeTab\nwait 2");
    EXPECT_TRUE(IsCentred("Level23"));
}

TEST_F(Map, ALockedNodeOpensNothingEvenWhenItIsReached) {
    // Lets the way run past Level3 while Level4 itself stays locked. The tap on Level2 afterwards
    // shows that taps do reach the map.
    Play("level 3\nset Level3 NodeChallengerDisplay.blockProgression false");
    At<ChallengerMapDisplay>("Home/Map").UpdateAllMapNodeDisplays();
    Play("tap Level4\nwait 1\nexpect-not \"Level 4\"\ntap Level2\nwait 1\nexpect \"Level 2\"");
}

TEST_F(Map, ATapOnALockedNodeSaysWhatOpensTheWay) {
    Play("level 5\ntap Level7\nwait 0.5\nexpect \"Win level 5 first!\"\nwait 3\nexpect-not LockNote/Bubble");
    // Winning level 5 puts the chest before level 6 next in line, so the note now names the chest
    // instead of a level.
    WinAway(1);
    Play("wait 5\ntap Level6\nwait 0.5\nexpect \"Open the chest first!\"\ntap Level4\nwait 1\nexpect \"Level 4\"");
}

TEST_F(Map, AfterAWinItScrollsOnUnlocksAndOpensTheNextPopup) {
    Play("level 7");
    // Names the level whose popup is to open by itself once it is unlocked.
    Campaign().expandOnUnlock = 8;
    WinAway(1);
    // Shortly after the return the nodes still wear their old faces; they have changed by the time
    // the popup is up.
    RunSeconds(0.3f);
    EXPECT_EQ(Faces({"Level7", "Level8"}), "UL");
    Play("until \"Level 8\"");
    EXPECT_EQ(Faces({"Level7", "Level8", "Level9"}), "CUL");
    EXPECT_TRUE(IsCentred("Level8"));
}

TEST_F(Map, CatchesUpWithSeveralWinsEvenIfItIsLeftMeanwhile) {
    Play("level 11");
    WinAway(2);
    RunSeconds(8);
    EXPECT_EQ(Faces({"Level11", "Level12", "Level13"}), "CCU");
    WinAway(2);
    RunSeconds(1.2f);
    // Leaves and returns 1.2 seconds into the catching up. Half a second later the map must
    // already stand at level 15, and not be walking there from level 13 again.
    WinAway(0);
    RunSeconds(0.5f);
    EXPECT_EQ(Faces({"Level13", "Level14", "Level15"}), "CCU");
    EXPECT_TRUE(IsCentred("Level15"));
}

TEST_F(Map, ABossIsIntroducedOnce) {
    Play("level 10\ntap Level10\nuntil \"Continue\"\nwait 1\ntap \"Continue\"\nwait 1\nexpect \"Play\"");
    // The restart shows that the introduction is remembered in the save and not just for the
    // session.
    Play("restart\nwait 1\ntap Level10\nwait 1\nexpect \"Play\"\nexpect-not \"Continue\"");
}

TEST_F(Map, APopupShowsOnlyWhatHasBeenIntroduced) {
    const std::pair<int, std::string> cases[] = {
        {2, "expect-not \"Opponent\""},
        {7, "expect LevelPowerupsPopup/Popup/Panel/Terms/Loadouts/Theirs/Items/Powerups"},
        {13, "expect LevelStonesPopup/Popup/Panel/Terms/Loadouts/Mine/Items/Stones"},
    };
    for (const auto& [level, check] : cases) {
        Play(Engine::Format("level {0}\ntap Level{0}\nwait 1\nexpect \"Level {0}\"\n{1}", level, check));
    }
}

TEST_F(Map, APopupLaysOutItsPrizesEachTimeItOpens) {
    Play("level 5");
    // The second round matters: a popup that is opened again has to place its prizes side by side
    // once more.
    for (int time = 0; time < 2; ++time) {
        Play("tap Level5\nwait 1");
        const Engine::Node& prizes = NodeAt("LevelPopup/Popup/Panel/Terms/Prizes");
        EXPECT_LT(prizes.Child(0).Position().x, prizes.Child(1).Position().x);
        Play("back\nwait 1");
    }
}

TEST_F(Map, NothingElseBeginsWhileAnUpgradeChestGathersItsEnergy) {
    Play("level 5\nstars 6");
    WinAway(1);
    // The taps on the orb and on Level4 follow the chest's own without a wait, so they land while
    // the chest is still busy and must not start anything.
    Play(R"(wait 5
            tap Upgrade2
            tap StarBar/Orb
            tap Level4
            until "Tap to continue"
            expect-not "Play")");
    EXPECT_TRUE(ChallengeManager::Player().DuePrizes().empty());
    // The six stars stay, since an upgrade is not paid for with them.
    EXPECT_EQ(ChallengeManager::Player().Stars(), 6);
}

TEST_F(Map, AChestBlocksTheWayAndOpensOnce) {
    // The chests after levels 5 and 10 are of two kinds, but both must hold back the next level
    // until they are opened.
    for (const auto& [level, chest] : {std::pair{5, "Upgrade2"}, {10, "Chest10"}}) {
        const std::string next = Engine::Format("Level{}", level + 1);
        Play(Engine::Format("level {}", level));
        WinAway(1);
        RunSeconds(5);
        EXPECT_EQ(Faces({chest, next}), "UL");

        // The second tap lands on a chest that is already opening, and must not bring another box
        // after the first.
        Play(Engine::Format("tap {0}\ntap {0}", chest));
        Play("until \"Tap to continue\"\ntap \"Tap to continue\"\nwait 2");
        RunSeconds(5);
        EXPECT_EQ(Faces({chest, next}), "CU");

        // The chest is still marked as opened after a restart, so this tap brings up no popup and
        // changes no face.
        Play(Engine::Format("restart\nwait 1\ntap {}\nwait 3", chest));
        EXPECT_FALSE(UIManager::Instance()->FindPopup<GachaBoxOpenDisplay>()->GetPopupBook().IsShowingPopup());
        EXPECT_EQ(Faces({chest, next}), "CU");
    }
}

/// The same map on a screen as tall as phones come.
class TallMap : public Map {
protected:
    // Map inherits the constructors of GameTest, which lets the options pass through here.
    TallMap() : Map(App::Options{.screenSize = {1080, 2400}}) {}
};

/// Fails for any part of the stop or sign that is in view and has something of the shell over it.
void ExpectUncovered(const Engine::Node& stop, const Engine::Area& view, std::string_view where) {
    const Engine::Area area = Drive::WorldAreaOf(stop);
    if (!Drive::IsShown(stop) || !area.Overlaps(view)) {
        return;
    }
    // Cuts the stop down to what the viewport shows. One that reaches from 80 to 120 in a view
    // ending at 100 counts from 80 to 100, so an overlay beyond the map's edge is not blamed for
    // covering it.
    const Engine::Area seen{{std::max(area.min.x, view.min.x), std::max(area.min.y, view.min.y)},
                            {std::min(area.max.x, view.max.x), std::min(area.max.y, view.max.y)}};
    for (const char* overlay : {"TopBar", "Home/Shelf", "StarBar", "StarBar/Orb", "LevelOrb", "LessonsButton"}) {
        EXPECT_FALSE(Drive::IsShown(Drive::NodeAt(overlay)) &&
                     Drive::WorldAreaOf(Drive::NodeAt(overlay)).Overlaps(seen))
            << overlay << " lies over " << stop.Name() << " " << where;
    }
}

void ExpectNothingOverTheStops(std::string_view where) {
    const Engine::Area view = Drive::WorldAreaOf(Drive::NodeAt("Home/Map/Viewport"));
    for (const auto& region : Engine::FindAllInScene<ChallengerSetDisplay>()) {
        for (const auto& stop : region->GetNode().Children()) {
            ExpectUncovered(*stop, view, where);
        }
    }
}

TEST_F(Map, NothingOfTheShellLiesOverAStopOrASign) {
    // Covers the first level, both chests and a level far up, each where the map opens and again
    // after a drag, since scrolling brings other stops under the shell.
    for (const int level : {1, 5, 10, 33}) {
        Play(Engine::Format("level {}\nwait 1", level));
        ExpectNothingOverTheStops(Engine::Format("at level {}", level));
        Play("drag Home/Map 0 -900\nwait 2");
        ExpectNothingOverTheStops(Engine::Format("when scrolled from level {}", level));
    }
}

TEST_F(TallMap, NothingOfTheShellLiesOverAStopOrASign) {
    for (const int level : {5, 10}) {
        Play(Engine::Format("level {}\nwait 1", level));
        ExpectNothingOverTheStops(Engine::Format("at level {}", level));
    }
}

}  // namespace
