/*
 * Loads a recorded save, edited by text replacement, into a restarted game and checks what the
 * player then holds. The edited text goes into the preferences database while the game is stopped,
 * so each check sees the result of a real start. Most of the checking is done on the returned
 * player, and balances are read through Play scripts. The challenger progress test at the end uses
 * no game and works on a progress set alone.
 */
#include "profile/player/PlayerProfile.h"

#include <gmock/gmock.h>

#include "FirstReleaseSave.h"
#include "engine/storage/Preferences.h"
#include "match/board/Powerup.h"
#include "profile/player/CharacterManager.h"
#include "support/GameTest.h"

namespace {

constexpr const char* kSettingsKey = "1";
constexpr const char* kProfileKey = "2";

class PlayerRecord : public GameTest {
protected:
    using Changes = std::vector<std::pair<std::string, std::string>>;

    /// Restarts on the first release's save, with some of its text replaced.
    PlayerProfile& StartFromSave(const Changes& changes = {}) {
        std::string save = kFirstReleaseSave;
        // Line breaks go first, so that a text to replace is found even where the recorded save
        // wraps.
        std::erase(save, '\n');
        for (const auto& [from, to] : changes) {
            // Replaces the first occurrence only, and each change sees the result of those before
            // it. A text that is not found makes replace throw std::out_of_range, so an outdated
            // change cannot pass unnoticed.
            save.replace(save.find(from), from.size(), to);
        }
        RestartWithEntry(kProfileKey, save);
        return CharacterManager::Player();
    }

    void RestartWithEntry(const std::string& key, const std::string& text) {
        Stop();
        // The Preferences object is a temporary that is gone at the end of this statement, before
        // the game starts again and reads the entry.
        Engine::Preferences(GetOptions().dataFolder + "/save.db").Set(key, text);
        Restart();
    }
};

TEST_F(PlayerRecord, ASaveOfTheFirstReleaseStillLoads) {
    PlayerProfile& player = StartFromSave();
    Play(
        "balance coin 500\nbalance ticket 4\nbalance powerups/bomb 12\nbalance shards/frost 3\n"
        "balance stones/onyx 1\nbalance hats/cap 1");
    EXPECT_EQ(player.GetLoadout().powerups.at(1)->powerupName, "Bomb");
    EXPECT_TRUE(player.counters.at(0)->counting);
    EXPECT_TRUE(player.shardsUnlocked);
    EXPECT_EQ(player.CurrentLook().GetAvatarComponents().size(), 3u);
}

TEST_F(PlayerRecord, WhatIsMissingOrUnknownSparesTheRest) {
    // Each damage is tried alone on a fresh copy of the save. In the avatarControl case 999 is put
    // in front of the digits already there, so an index of 12 would become 99912.
    const Changes damages = {
        {R"("lookIndex":0,)", ""},
        {R"("lookIndex":0)", R"("lookIndex":7)"},
        {"{CPI_Index::101}", "{CPI_Index::9999}"},
        {"{CPI_Index::520}", "{CPI_Index::9999}"},
        {R"("equipped","wares":[])", R"("equipped","wares":[{CPI_Index::9999}])"},
        {R"("counters":[)", R"("counters":[null,)"},
        {R"("avatarControl":{CPI_Index::)", R"("avatarControl":{CPI_Index::999)"},
        {R"("unclaimedGachaPrizes":[])", R"("unclaimedGachaPrizes":[{"type":2,"ware":{CPI_Index::9999}}])"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.second);
        PlayerProfile& player = StartFromSave({damage});
        // The saved 500 coins plus 1 make 501, so the balance both survived the damage and can
        // still change. Waiting for "x12" shows that the inventory tab can be drawn too.
        Play("give coin 1\nbalance coin 501\nbalance powerups/bomb 12\ntap InventoryTab\nuntil \"x12\"");
        EXPECT_EQ(player.CurrentLook().GetAvatarComponents().size(), 3u);
        // Holds for the last damage as well, where the save lists a prize whose ware is unknown:
        // such a prize is dropped.
        EXPECT_TRUE(player.DuePrizes().empty());
    }
}

TEST_F(PlayerRecord, SurvivesDamageToAnotherEntry) {
    StartFromSave();
    // The text breaks off in the middle of a literal, so it is no valid JSON.
    RestartWithEntry(kSettingsKey, R"({"sfx":tr)");
    Play("balance coin 500");
}

TEST_F(PlayerRecord, AnOlderSaveIsBroughtUpToDateOnce) {
    StartFromSave({{R"("completedOnboards":0,"onboardVersion":1)", R"("completedOnboards":400,"onboardVersion":0)"},
                   {R"("powerups":[{CPI_Index::0},)", R"("powerups":[)"},
                   {R"("PlayerReviewRequested":0)", R"("PlayerReviewRequested":2)"}});
    // The save is now loaded a second time. The count went from 400 to 401, and a repeated upgrade
    // would move it further.
    Restart();
    const PlayerProfile& player = CharacterManager::Player();
    EXPECT_EQ(player.completedOnboards, 401);
    EXPECT_EQ(player.loadout.powerups, std::vector<Engine::Ref<Powerup>>(3));
    EXPECT_TRUE(player.gameReview.IsRated);
}

TEST_F(PlayerRecord, ASaveFromWhenTheAvatarSetUpWasInTheChainKeepsWhatWasDone) {
    // Past the set-up: it stays done, and so does every onboarding of the chain.
    const PlayerProfile& past =
        StartFromSave({{R"("completedOnboards":0,"onboardVersion":1)", R"("completedOnboards":7,"onboardVersion":1)"}});
    EXPECT_EQ(past.completedOnboards, 7);
    EXPECT_THAT(past.completedApartOnboards, testing::ElementsAre(PlayerProfile::kAvatarSetupOnboard));

    // Short of it: the chain is where it was, and the set-up is still to come.
    const PlayerProfile& early =
        StartFromSave({{R"("completedOnboards":0,"onboardVersion":1)", R"("completedOnboards":3,"onboardVersion":1)"}});
    EXPECT_EQ(early.completedOnboards, 3);
    EXPECT_TRUE(early.completedApartOnboards.empty());
    // Loading once more must not mark the set-up as done either.
    Restart();
    EXPECT_EQ(CharacterManager::Player().completedOnboards, 3);
    EXPECT_TRUE(CharacterManager::Player().completedApartOnboards.empty());
}

TEST(ChallengerProgress, LevelsUnlockOneAfterAnother) {
    ChallengerProgressSetV2 progress;
    EXPECT_EQ(progress.GetCurrentChallenger()->level, 1);
    EXPECT_FALSE(progress.GetChallengerProgress(3));
    // Level 2 can be fetched before it is unlocked, while level 3 cannot. The rank set here stays
    // through the unlocking, which leaves two entries in the set.
    progress.GetChallengerProgress(2)->rank = Rank::Two;
    progress.UnlockChallenger(2);
    EXPECT_EQ(progress.GetCurrentChallenger()->rank, Rank::Two);
    EXPECT_EQ(progress.challengerRanks.size(), 2u);
}

}  // namespace
