/*
 * Takes a leaderboard through its operations on a server: entries are written, ranked by a field,
 * read, moved to another board and removed. The fixture gives the board a random name and turns
 * promises into plain values by running the game until they are fulfilled. Other players' entries
 * come in through database links of their own, while the game's entry goes through the board.
 */
#include <gtest/gtest.h>

#include <random>

#include "DatabaseClient.h"
#include "ServerLogin.h"
#include "SignedInGameTest.h"
#include "online/plexo/database/Leaderboard.h"

namespace {

struct Score final : Plexo::EntryRecord<Score> {
    static void Describe(Engine::TypeBuilder<Score>& type) {
        type.Base<SelfSerializer>().Field("points", &Score::points).Field("nickname", &Score::nickname);
    }
    std::int64_t points = 0;
    std::string nickname;
};

/// The game, logged in and signed in to the database, with a board of this test's own.
class DatabaseLeaderboard : public SignedInGameTest {
protected:
    DatabaseLeaderboard() {
        // The name has to be set before the path: SetPath throws std::logic_error on a board
        // without one, as the test checks.
        board.SetName("scores-" + std::to_string(std::random_device{}()));
        board.SetPath("weekly", "eu");
    }

    template <class T>
    T Await(const Core::Net::Promise<T>& promise) {
        std::optional<T> value;
        promise.Then([&](T got) { value = std::move(got); });
        // No Catch is attached, so a promise that fails is seen here only as a wait that reaches
        // its 10 second limit.
        RunUntil([&] { return value.has_value(); }, "the leaderboard", 10);
        return *value;
    }
    void Await(const Core::Net::Promise<>& promise) {
        int done = 0;
        promise.Then([&] { ++done; });
        RunUntil([&] { return done > 0; }, "the leaderboard", 10);
        // The extra frames give a promise that fulfils twice time to show it in the count.
        RunFrames(5);
        EXPECT_EQ(done, 1);
    }

    Plexo::Leaderboard<Score> board;
};

TEST_F(DatabaseLeaderboard, KeepsEntriesUnderTheirIdsAndRanksThemByAField) {
    EXPECT_EQ(board.Source, "leaderboards/" + board.Name() + "/weekly/eu");
    Plexo::Leaderboard<Score> nameless;
    EXPECT_THROW(nameless.SetPath("x"), std::logic_error);

    // Five players, each writing its own entry, as the rules allow.
    std::vector<std::unique_ptr<DatabaseClient>> players;
    // The clients stay in the vector since a user id is compared later: the player at index 4
    // wrote 5 points.
    for (int points = 1; points <= 5; ++points) {
        auto& player = *players.emplace_back(std::make_unique<DatabaseClient>(ServerPort()));
        Score score;
        score.points = points;
        score.nickname = "p" + std::to_string(points);
        ASSERT_FALSE(player
                         .Call([&](auto done) {
                             player.link.Set(board.Source + "/" + player.link.Uid(), score.Serialize(), done);
                         })
                         .Faulted());
    }
    const std::vector<Score> highest = Await(board.GetHighest("points", 3));
    ASSERT_EQ(highest.size(), 3U);
    EXPECT_EQ(highest[0].points, 5);
    EXPECT_EQ(highest[1].points, 4);
    EXPECT_EQ(highest[2].points, 3);
    EXPECT_EQ(highest[0].Id, players[4]->link.Uid());
    const std::vector<Score> least = Await(board.GetLeast("points", 2));
    ASSERT_EQ(least.size(), 2U);
    EXPECT_EQ(least[0].nickname, "p1");
    EXPECT_EQ(least[1].nickname, "p2");

    // The game's own entry: written, read back with its id from the path, moved, and removed.
    Score own;
    own.Id = uid;
    own.points = 9;
    Await(board.AddEntry(own));
    const Score read = Await(board.GetEntry(uid));
    EXPECT_EQ(read.Id, uid);
    EXPECT_EQ(read.points, 9);
    EXPECT_FALSE(Optimize<Score>::Field("points").empty());

    Plexo::Leaderboard<Score> monthly;
    monthly.SetName(board.Name());
    monthly.SetPath("monthly", "eu");
    // The 9 points led the weekly board, so a highest of 5 there afterwards shows that the move
    // also took the entry from its source.
    Await(board.MoveEntry(own, monthly));
    EXPECT_EQ(Await(monthly.GetEntry(uid)).points, 9);
    EXPECT_EQ(Await(board.GetHighest("points", 1))[0].points, 5);
    Await(monthly.RemoveEntry(uid));
    EXPECT_TRUE(Await(monthly.GetLeast("points", 5)).empty());
}

}  // namespace
