/*
 * Plays the campaign from a newcomer's first level the way a person would, by looking at the
 * screen and tapping. Win repeats a glance until the level has a rank: it waits, then follows a
 * guiding hand or lesson, plays the duel, restarts for a ticket or taps towards the next game. The
 * first test uses it to win a run of levels and checks boxes and saved progress. The second sets
 * breaksOff, so that guided taps are interrupted by restarts, and checks that each level can still
 * be won.
 */
#include <iostream>

#include "drive/Table.h"
#include "economy/boxes/GachaManager.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "economy/map/MapNodeDisplay.h"
#include "engine/widgets/Button.h"
#include "game/campaign/ChallengeManager.h"
#include "game/tutorials/Tutorial.h"
#include "match/board/Board.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

using Drive::Table;

/// A player who looks at the screen every so often, and taps whatever leads on.
class Journey : public GameTest {
protected:
    // Serves as the default number of levels for the first test, and twice this number caps the
    // second.
    static constexpr int kFirstBoss = 10;
    static constexpr int kSkill = 2000;
    static constexpr float kGlance = 0.5f;
    /// A level that takes more glances than this has left the player stuck.
    static constexpr int kMostGlances = 1000;
    // Passed to Restart when no ticket is left, so that the time away can bring one back.
    static constexpr double kTicketWait = 3600;

    static ChallengeManager& Campaign() { return *ChallengeManager::Instance(); }

    // The loop ends with a recorded rank, not with a finished game, so a lost duel simply leads to
    // another try. Levels have to be won in order, because TapOnward picks the first uncompleted
    // one on the map. The assertion returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Win(int level) {
        for (int glances = 0; Campaign().GetChallengerBestRank(level) == Rank::None; ++glances) {
            // At half a second each, 1000 glances are 500 seconds of waiting, besides the time the
            // duels themselves take.
            ASSERT_LT(glances, kMostGlances) << "Stuck before the win of level " << level;
            RunSeconds(kGlance);
            // Guidance is followed before anything else, since playing the duel would pass over
            // what the hand or lesson asks for.
            if (const Engine::Ref<Engine::Node> asked = AskedFor()) {
                Tap(Drive::MiddleOf(*asked));
                MaybeBreakOff();
            } else if (!Table::IsOver()) {
                // During a lesson without a usable button this does nothing, and the next glance
                // looks again.
                if (Table::MayHumanMove() && !IsInLesson()) {
                    Table(*this).Autoplay(kSkill);
                    ++games;
                }
            } else if (Play("balance ticket") == "0\n") {
                // Reached when the table is over and no ticket is left, where tapping on could not
                // start a game.
                Restart(kTicketWait);
            } else {
                TapOnward();
            }
        }
    }

    static bool IsInLesson() { return std::ranges::any_of(Engine::FindAllInScene<Tutorial>(), &Tutorial::IsActive); }

    /// What an onboarding's hand points at, or the last button that a lesson leaves working.
    static Engine::Ref<Engine::Node> AskedFor() {
        if (const auto hands = Drive::FindShown({"Pointers/Pointer", false}); !hands.empty()) {
            return hands.back();
        }
        Engine::Ref<Engine::Node> asked;
        if (Table::MayHumanMove() && IsInLesson()) {
            for (const auto& button : Table::GetBoard().GetNode().FindAllBelow<Engine::Button>()) {
                // The loop runs to its end, so the last button that passes all three tests is
                // kept. The result stays null when none does.
                if (button->CanClick() && Drive::IsShown(button->GetNode()) && Drive::IsReachable(button->GetNode())) {
                    asked = button->GetNode();
                }
            }
        }
        return asked;
    }

    /// Restarts after the first guided tap, next time after the second, and so on, until something more is learned.
    void MaybeBreakOff() {
        const PlayerProfile& player = ChallengeManager::Player();
        // Progress is the level, the completed onboardings and the number of powerups taught; a
        // change in any of them counts as something learned.
        const std::array progress{Campaign().CurrentChallengerLevel(), player.completedOnboards,
                                  static_cast<int>(player.tutoredPowerups.size())};
        // The exchange stores the new progress and hands back the old one for the comparison. Both
        // counters then start again, so the next guided step is broken off after a single tap.
        if (std::exchange(lastProgress, progress) != progress) {
            guidedTaps = 0;
            patience = 1;
        }
        // Patience grows with each restart: one tap, restart, two taps, restart, three taps.
        // However far a restart throws the lesson back, a later stretch is long enough to finish
        // it. The counters live in the test, so restarts leave them alone.
        if (breaksOff && ++guidedTaps == patience) {
            guidedTaps = 0;
            ++patience;
            ++restarts;
            Restart();
        }
    }

    void TapOnward() {
        if (!Drive::FindShown({"Tap to continue", true}).empty()) {
            Tap({});
            return;
        }
        std::vector<Engine::Ref<Engine::Node>> choices;
        // The order is the preference, as the first choice that can be reached gets the tap. The
        // flag is true for texts on the screen and false for node paths.
        for (const Drive::Word& target : {Drive::Word{"Continue", true},
                                          {"Play", true},
                                          {"Open", true},
                                          {"Victory/Next", false},
                                          {"Loss/Home", false},
                                          {"ReviewPopup/Popup/Panel/Close", false}}) {
            std::ranges::copy(Drive::FindShown(target), std::back_inserter(choices));
        }
        const auto& nodes = Engine::FindInScene<ChallengerMapDisplay>(Engine::Include::Inactive)->Nodes();
        // The dereference relies on the map still having a level that is not completed.
        choices.emplace_back((*std::ranges::find_if_not(nodes, &MapNodeDisplay::IsCompleted))->GetNode());
        // If the shards tab is open, going home is the last resort.
        if (Drive::IsShown(NodeAt("ShardsTab"))) {
            choices.emplace_back(NodeAt("HomeTab"));
        }
        for (const auto& choice : choices) {
            // If nothing can be reached, perhaps because something is still moving, no tap is made
            // and the next glance tries again.
            if (Drive::IsShown(*choice) && Drive::IsReachable(*choice)) {
                Tap(Drive::MiddleOf(*choice));
                return;
            }
        }
    }

    int games = 0;
    bool breaksOff = false;
    int restarts = 0;

private:
    // No real progress equals these zeros, as the current level starts at 1, so the first guided
    // tap resets the counters.
    std::array<int, 3> lastProgress{};
    int guidedTaps = 0;
    int patience = 1;
};

TEST_F(Journey, EveryLevelIsWonByTapsWithItsChestsAndBoxes) {
    const int levels = SoakRounds(kFirstBoss);
    RestartAsNewcomer();
    std::array<int, 6> ranks{};
    for (int level = 1; level <= levels; ++level) {
        ASSERT_NO_FATAL_FAILURE(Win(level));
        // The rank is the index into six counters, and at() throws on a rank beyond them.
        ++ranks.at(static_cast<std::size_t>(Campaign().GetChallengerBestRank(level)));
    }
    // Restarting first means the checks below read what was saved.
    Restart();
    const PlayerProfile& player = ChallengeManager::Player();
    int boxes = 0;
    for (const GachaBoxStat& stat : player.gachaBoxStats) {
        boxes += stat.timesOpened;
    }
    EXPECT_GE(Campaign().CurrentChallengerLevel(), levels);
    // The division rounds down: ten levels call for at least one box.
    EXPECT_GE(boxes, levels / 6);
    // The upgrade is expected exactly when more than five levels were played, so a shorter run
    // checks that it has not come early.
    EXPECT_EQ(GachaManager::Instance()->IsStarBoxUpgradedTo(2), levels > 5);

    std::cout << levels << " levels in " << games << " games, " << boxes << " boxes; wins by rank "
              << testing::PrintToString(ranks) << "; coins " << Play("balance coin");
}

TEST_F(Journey, ARestartAtAnyStepOfALessonOrOnboardingLeavesAWayOn) {
    breaksOff = true;
    RestartAsNewcomer();
    // The many restarts make this slow, so a long soak is held to 20 levels.
    for (int level = 1; level <= std::min(SoakRounds(1), 2 * kFirstBoss); ++level) {
        ASSERT_NO_FATAL_FAILURE(Win(level));
    }
    // Without a single restart the test would have shown nothing.
    EXPECT_GT(restarts, 0);
    std::cout << restarts << " restarts; last onboarding " << ChallengeManager::Player().completedOnboards << '\n';
}

}  // namespace
