#include <gtest/gtest.h>

#include <memory>

#include "DatabaseClient.h"
#include "online/leaderboard/LeaderboardManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "support/GameTest.h"

namespace {

/// The game on the real clock against the fixture's server, logged in as a fresh player whom no duel brought a rank.
class ServerRank : public GameTest {
protected:
    ServerRank() : GameTest(AgainstTheServer()) {
        SetRealTime(true);
        RunUntil([] { return Session().Status() == MultiplayerManager::MultiplayerStatus::Connected; }, "the login",
                 20);
    }

    static MultiplayerManager& Session() { return *MultiplayerManager::Instance(); }
    static MultiplayerIdentity& Identity() { return dynamic_cast<MultiplayerIdentity&>(*Session().GetIdentity()); }

    /// The identity counts a game that the server did not, as when the server forgot the duel in a restart.
    static void Part(int rank) {
        auto parted = std::make_shared<DuelPlayer>(*Identity().Self());
        parted->SetRank(rank);
        Identity().SetSelf(parted);
    }

    /// Writes the rank, and gives whether the server took it.
    bool Write(int rank) {
        bool stored = false;
        Identity().UpdateRank(rank, [&stored] { stored = true; });
        RunUntil([] { return !Identity().RankWriteAwaited(); }, "the rank's answer", 10);
        return stored;
    }
};

TEST_F(ServerRank, TheGameTakesTheRankThatTheServerHoldsFromItsRefusalAndFromTheOwnRow) {
    ASSERT_EQ(Identity().Self()->Rank(), 0);
    Part(40);
    // The next game's charge is counted from the parted rank: the server refuses it, and the game takes its rank.
    EXPECT_FALSE(Write(30));
    EXPECT_EQ(Identity().Self()->Rank(), 0);
    // So the charge of the game after it is the server's, and taken. The own row is sent once it is stored.
    EXPECT_TRUE(Write(0));
    RunSeconds(1);

    Part(25);
    LeaderboardManager::Instance()->UpdateLeaderboards();
    RunUntil([] { return Identity().Self()->Rank() == 0; }, "the own row's rank", 10);
    EXPECT_TRUE(Write(0));

    // The whole record carries the highest rank, which the parted games raised: refused for it, it is sent again with
    // the server's.
    ASSERT_EQ(Identity().Self()->maxRank, 40);
    Identity().UpdateIdentity();
    RunUntil([] { return Identity().Self()->maxRank == 0; }, "the server's highest rank", 10);
    RunSeconds(1);
    EXPECT_TRUE(Identity().Confirmed());
}

}  // namespace
