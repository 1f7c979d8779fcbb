#include <iostream>

#include "drive/Table.h"
#include "economy/boxes/GachaManager.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "economy/map/MapNodeDisplay.h"
#include "game/campaign/ChallengeManager.h"
#include "game/engine/board/Board.h"
#include "game/tutorials/TutorialSet.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

using Drive::Table;

/// A player who looks at the screen every so often, and taps whatever leads on.
class Journey : public GameTest {
protected:
    static constexpr int kSkill = 2000;
    static constexpr float kGlance = 0.5f;
    /// A level that takes more glances than this has left the player stuck.
    static constexpr int kMostGlances = 1000;
    static constexpr double kTicketWait = 3600;

    static ChallengeManager& Campaign() { return *ChallengeManager::Instance(); }

    void Win(int level) {
        for (int glances = 0; Campaign().GetChallengerBestRank(level) == Rank::None; ++glances) {
            ASSERT_LT(glances, kMostGlances) << "Stuck before the win of level " << level;
            RunSeconds(kGlance);
            if (!Table::IsOver()) {
                Table(*this).Autoplay(kSkill);
                ++games;
            } else if (Play("balance ticket") == "0\n") {
                Restart(kTicketWait);
            } else {
                TapOnward();
            }
        }
    }

    void TapOnward() {
        // Lessons stage their own boards, which autoplay cannot follow.
        Table::GetBoard().GetNode().FindBelow<TutorialSet>(Engine::Include::Inactive)->SetEnabled(false);

        if (!Drive::FindShown({"Tap to continue", true}).empty()) {
            Tap({});
            return;
        }
        std::vector<Engine::Ref<Engine::Node>> choices;
        for (const Drive::Word& target : {Drive::Word{"Continue", true},
                                          {"Play", true},
                                          {"Open", true},
                                          {"Victory/Next", false},
                                          {"Loss/Home", false}}) {
            std::ranges::copy(Drive::FindShown(target), std::back_inserter(choices));
        }
        const auto& nodes = Engine::FindInScene<ChallengerMapDisplay>(Engine::Include::Inactive)->Nodes();
        choices.emplace_back((*std::ranges::find_if_not(nodes, &MapNodeDisplay::IsCompleted))->GetNode());
        for (const auto& choice : choices) {
            if (Drive::IsShown(*choice) && Drive::IsReachable(*choice)) {
                Tap(Drive::MiddleOf(*choice));
                return;
            }
        }
    }

    int games = 0;
};

TEST_F(Journey, EveryLevelIsWonByTapsWithItsChestsAndBoxes) {
    const int levels = SoakRounds(6);
    std::array<int, 6> ranks{};
    for (int level = 1; level <= levels; ++level) {
        ASSERT_NO_FATAL_FAILURE(Win(level));
        ++ranks.at(static_cast<std::size_t>(Campaign().GetChallengerBestRank(level)));
    }
    Restart();
    const PlayerProfile& player = ChallengeManager::Player();
    int boxes = 0;
    for (const GachaBoxStat& stat : player.gachaBoxStats) {
        boxes += stat.timesOpened;
    }
    EXPECT_GE(Campaign().CurrentChallengerLevel(), levels);
    EXPECT_GE(boxes, levels / 6);
    EXPECT_EQ(GachaManager::Instance()->IsStarBoxUpgradedTo(2), levels > 5);

    std::cout << levels << " levels in " << games << " games, " << boxes << " boxes; wins by rank "
              << testing::PrintToString(ranks) << "; coins " << Play("balance coin");
}

}  // namespace
