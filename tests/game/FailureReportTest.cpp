/*
 * Checks the material of the computer's failure reports: every powerup template can be turned into
 * a move index, and a computer that stops acting on its turn leaves a log line with the board and
 * the last action.
 */
#include <gmock/gmock.h>

#include "drive/Table.h"
#include "match/ai/AIController.h"
#include "match/board/Board.h"
#include "match/board/Powerup.h"
#include "match/diagnostics/BoardDescriptor.h"
#include "support/GameTest.h"

namespace {

using Drive::Table;
using testing::HasSubstr;

using FailureReports = GameTest;

TEST_F(FailureReports, EveryPowerupHasANumber) {
    Play("duel");
    const auto powerups = Engine::Content().TemplateComponents<Powerup>();
    ASSERT_FALSE(powerups.empty());
    for (const auto& powerup : powerups) {
        EXPECT_NO_THROW(BoardDescriptor::Indexer->GetMoveIndex(powerup)) << powerup->Name();
    }
}

TEST_F(FailureReports, AComputerThatStandsStillIsReportedWithTheBoardAndTheLastAction) {
    std::string report;
    // Keeps the last line with this prefix; other log lines are ignored.
    const Engine::Log::Subscription listening([&](Engine::Log::Level, std::string_view line) {
        if (line.starts_with("Logged AI Failure")) {
            report = line;
        }
    });
    Play("duel 4 4 4 4 4 4 9 4 4 4 4 4 4 0 mine powerups/bomb theirs powerups/swap\npowerup 0 0\npit 5");
    // Ordinary play, powerup included, must not have been reported.
    ASSERT_EQ(report, "");

    // Recycling the controller during the game leaves the computer without a move to make, which
    // is the standstill to be reported.
    Table::GetBoard().GetPseudoControlledPlayer()->controller.As<AIController>()->OnRecycle();
    RunSeconds(1);
    EXPECT_THAT(report, HasSubstr(" [1,0,5] 0 0"));
}

}  // namespace
