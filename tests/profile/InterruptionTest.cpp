/*
 * Checks that no moment of a paying event leaves a save with only a part of its result. Each test
 * brings the game to the brink of an event and hands its trigger to ExpectAllOrNothing, which
 * collects the saves made while it runs, starts the game again from each and compares what the
 * player then holds. Saves are compared after a start, not as written, so a start may complete or
 * drop what was under way.
 */
#include <gmock/gmock.h>

#include "drive/Table.h"
#include "economy/shop/StockDisplay.h"
#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/storage/Preferences.h"
#include "game/campaign/ChallengeManager.h"
#include "match/board/Board.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/VictoryRule.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

/// A killed game leaves the save of some earlier frame. These tests start from the save of every frame of an event,
/// and expect the player to have all that the event gives or none of it.
class Interruptions : public GameTest {
protected:
    /// Its id in data/persistent_items.
    static constexpr const char* kProfile = "2";

    static std::string SaveNow() {
        Engine::FindInScene<Cassette::PersistenceManager>()->Save();
        return Engine::Shared<Engine::Preferences>().Get(kProfile).value();
    }

    /// The part of an entry from one member up to another.
    static std::string Members(const std::string& entry, const std::string& first, const std::string& end) {
        // Relies on the order in which members are written: from {"a":1,"b":2,"c":3}, a up to c
        // gives "a":1,"b":2, without c. A missing first name makes substr throw, and a missing end
        // takes all the rest.
        const std::size_t start = entry.find('"' + first + '"');
        return entry.substr(start, entry.find('"' + end + '"') - start);
    }

    /// Everything that can be won or spent, and nothing that the clock changes.
    static std::string Holdings(const std::string& entry) {
        return Members(entry, "unlockedPowerups", "smsCodes") + Members(entry, "challengerProgressV2", "loadout") +
               Members(entry, "reservedTickets", "multiplayerIntroduced");
    }

    std::string HoldingsAfterStartingFrom(const std::string& entry) {
        // The game has to be stopped before its entry is replaced, or its own save could overwrite
        // the new one.
        Stop();
        Engine::Preferences(GetOptions().dataFolder + "/save.db").Set(kProfile, entry);
        Restart();
        RunSeconds(0.2f);
        return Holdings(SaveNow());
    }

    // The event must be over within the 20 seconds of game time, because the last save stands for
    // the full result.
    void ExpectAllOrNothing(const std::function<void()>& beginEvent) {
        constexpr float kLongestEvent = 20;
        std::vector<std::string> saves{SaveNow()};
        beginEvent();
        for (float time = 0; time < kLongestEvent; time += kFrame) {
            // Saves before running the frame, so what the trigger changes at once is caught too.
            // Only a change in the holdings adds a save, which keeps the number of restarts small.
            if (std::string save = SaveNow(); Holdings(save) != Holdings(saves.back())) {
                saves.push_back(std::move(save));
            }
            RunFrames();
        }

        const std::string nothing = HoldingsAfterStartingFrom(saves.front());
        const std::string all = HoldingsAfterStartingFrom(saves.back());
        // Without this, an event that never took place would pass, as all its saves would be
        // equal.
        EXPECT_NE(all, nothing);
        // Leaves out the first and the last, which set the two permitted results: of five saves, 1
        // to 3 are tried.
        for (std::size_t i = 1; i + 1 < saves.size(); ++i) {
            EXPECT_THAT(HoldingsAfterStartingFrom(saves[i]), testing::AnyOf(nothing, all));
        }
    }

    void Challenge(int level) {
        Play(Engine::Format("level {}", level));
        ChallengeManager& campaign = *ChallengeManager::Instance();
        campaign.ChallengeCharacter(*campaign.CurrentChallenger());
        RunUntil(Drive::Table::MayHumanMove, "the first turn");
    }
};

TEST_F(Interruptions, AWinPaysUnlocksAndFreesItsTicketTogether) {
    for (const int level : {4, 19}) {
        Challenge(level);
        ExpectAllOrNothing([] { Drive::Table::GetBoard().ruleManager->GetRule<VictoryRule>()->ForceWin(); });
    }
}

TEST_F(Interruptions, AChestIsEitherShutOrPaidInFull) {
    for (const auto& [level, chest] : {std::pair{5, "Upgrade2"}, {10, "Chest10"}}) {
        Play(Engine::Format("level {}", level));
        // Unlocks the next challenger directly, 6 for level 5, in place of a won match. The
        // restart then builds the screen from that progress.
        ChallengeManager::Player().challengerProgressV2.UnlockChallenger(level + 1);
        Play("restart\nwait 2");
        ExpectAllOrNothing([&] { Play(Engine::Format("tap {}", chest)); });
    }
}

TEST_F(Interruptions, StarsAreSpentOnlyWithTheirBoxPaidInFull) {
    Play("level 12\nstars 20\nuntil \"Open\"\nwait 0.5");
    ExpectAllOrNothing([this] { Play("tap \"Open\""); });
}

TEST_F(Interruptions, APartOfTheAvatarIsPaidForAndOwnedTogether) {
    // The coins come before the first save is taken, so the gift is not counted as a part of the
    // purchase.
    Play("give coin 1000\ntap CustomizeTab\nwait 2");
    ExpectAllOrNothing([] { At<WareDisplay>("Shelf/Viewport/Content/cap").OnTapBuy(); });
}

}  // namespace
