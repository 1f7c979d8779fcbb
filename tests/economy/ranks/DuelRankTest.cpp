/*
 * Checks the ladder of tiers and sub-ranks, and how a ranked game moves a player along it. The
 * first tests look points up in the tier list alone; RankedGames then plays against a fake server
 * that notes each uploaded rank. HoldRank takes a charge at a game's start and ApplyGameResult
 * settles it under the same game id, while prizes wait for the server's answer, which Deliver
 * brings. The id also ties repeats together, so that a game told twice, even over a restart,
 * counts once.
 */
#include "economy/EconomicManager.h"
#include "economy/ranks/DuelRankList.h"
#include "economy/ranks/DuelRankManager.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameModeManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/EngineTest.h"
#include "support/FakeIdentity.h"
#include "support/GameTest.h"

namespace {

const DuelRankList& Tiers() {
    return Engine::Content().Load<DuelRankList>("data/duel_rank_list");
}

/// "harbour 200", "orchard 300", or "null".
std::string Named(const DuelSubRank& pair) {
    // Null is tested first, since a null pair has no tier or sub-rank to name. The folder is then
    // cut off the content's path.
    return pair.IsNull() ? "null"
                         : pair.duelRank->ContentName().substr(std::string("data/duel_ranks/").size()) + " " +
                               std::to_string(pair.subRank->baseValue);
}

using DuelRanks = EngineTest;

TEST_F(DuelRanks, PointsFallIntoTheTierAndSubRankAtOrBelowThem) {
    const DuelRankList& tiers = Tiers();
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "harbour 0"},      {99, "harbour 0"},     {100, "harbour 100"},
        {299, "harbour 200"},  {300, "orchard 300"},  {799, "orchard 600"},
        {1499, "cliffs 1200"}, {1500, "summit 1500"}, {99999, "summit 1500"},
    };
    // A sub-rank runs from its base value to just below the next one, so 299 still belongs to
    // harbour 200 and 300 opens a new tier. The top one has no upper end, which is why 99999 stays
    // at the summit.
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Named(tiers.GetDuelSubRank(value)), expected) << value;
    }
    const auto harbour = tiers.GetDuelRank(0);
    const auto orchard = tiers.GetDuelRank(300);
    EXPECT_TRUE(tiers.IsInDuelRank(300, orchard));
    EXPECT_FALSE(tiers.IsInDuelRank(300, harbour));
    EXPECT_TRUE(tiers.IsInDuelRank(299, harbour));
    EXPECT_TRUE(tiers.IsInDuelRank(5000, tiers.GetDuelRank(5000)));
    EXPECT_EQ(harbour->GetMinRank(), 0);
    // The maximum is the base of the tier's highest sub-rank, although points up to 299 still
    // belong to the tier.
    EXPECT_EQ(harbour->GetMaxRank(), 200);
    // The same rank means the same sub-rank here: 199 and 200 are both in harbour, yet they
    // differ.
    EXPECT_TRUE(tiers.AreInSameRank(110, 199));
    EXPECT_FALSE(tiers.AreInSameRank(199, 200));
    // Below every key the floor lookup gives the last listed element, as content lists sub-ranks highest first.
    EXPECT_EQ(harbour->GetSubRank(-1)->baseValue, 0);
}

TEST_F(DuelRanks, OneStepUpClimbsThroughTheTiersAndEndsAtTheSummit) {
    const DuelRankList& tiers = Tiers();
    EXPECT_EQ(Named(tiers.GetNextDuelSubRank(tiers.GetDuelSubRank(0))), "harbour 100");
    // 250 lies in the last sub-rank of harbour, so one step up leads into the next tier.
    EXPECT_EQ(Named(tiers.GetNextDuelSubRank(tiers.GetDuelSubRank(250))), "orchard 300");
    EXPECT_EQ(Named(tiers.GetNextDuelSubRank(tiers.GetDuelSubRank(1300))), "summit 1500");
    EXPECT_EQ(Named(tiers.GetNextDuelSubRank(tiers.GetDuelSubRank(1500))), "null");
    // Null in gives null out, so a caller may step past the summit without a check of its own.
    EXPECT_EQ(Named(tiers.GetNextDuelSubRank(DuelSubRank::Null)), "null");
    EXPECT_EQ(tiers.GetNextDuelRank(tiers.GetDuelRank(1500)), nullptr);
    EXPECT_EQ(tiers.GetPreviousDuelRank(tiers.GetDuelRank(0)), nullptr);
    // The lowest sub-rank of a tier brings the tier's own prizes after its own.
    const Prize::List prizes = tiers.GetDuelSubRank(300).GetRankUpPrizes();
    ASSERT_EQ(prizes.size(), 2U);
    EXPECT_EQ(prizes[0]->ToString(), "Prize: 60 coin");
    EXPECT_EQ(prizes[1]->ToString(), "Prize: 5 jewel");
    // 450 is not the lowest sub-rank of its tier, so its own prize comes alone.
    EXPECT_EQ(tiers.GetDuelSubRank(450).GetRankUpPrizes().size(), 1U);
}

class RankedGames : public GameTest {
protected:
    RankedGames() {
        // The hook copies the shared pointer, so each game that starts gets this same server, and
        // its rank outlives a restart. The restart below brings the hook into force.
        beforeGame = [server = server] { FakeIdentity::ProvideFor(server); };
        Restart();
    }

    static DuelRankManager& Ranks() { return *DuelRankManager::Find(); }

    static GameResults Result(const std::string& gameId, bool won, Rank pointRank = Rank::Three) {
        GameResults results{.gameId = gameId};
        // The conditional below evaluates just one side, so a loser is added for a lost game and
        // the list stays empty for a won one.
        const PlayerGameResult player{.profile = CharacterManager::Player(), .rank = static_cast<int>(pointRank)};
        (won ? results.winner : results.losers.emplace_back()) = player;
        if (!won) {
            results.winner.rank = static_cast<int>(pointRank);
        }
        return results;
    }

    static double Coins() {
        return EconomicManager::GameWallet()[Engine::Content().Load<Mercantile::Currency>("data/currencies/coin")]
            .value;
    }

    std::shared_ptr<ServerSide> server = std::make_shared<ServerSide>();
};

TEST_F(RankedGames, AStartChargesAtMostTheForfeitAndAWinRefundsItWithTheReward) {
    struct Case {
        int start;
        bool won;
        Rank pointRank;
        std::vector<int> uploads;
        int rankChange;
    };
    // The charge is 7, or whatever is left if that is less. From 100 a start uploads 93; a Superb
    // win gives the 7 back and adds 30, so 130 follows. From 5 the charge is 5, which ends in 0
    // and a change of -5, and from 0 there is nothing to take.
    const std::vector<Case> cases = {
        // A loss sends its charge again at the end, for a server whose duel began after this game's start.
        {100, true, Rank::Superb, {93, 130}, 30}, {100, false, Rank::Perfect, {93, 93}, -7},
        {5, false, Rank::None, {0, 0}, -5},       {0, false, Rank::None, {0, 0}, 0},
        {0, true, Rank::None, {0, 10}, 10},       {1500, true, Rank::Perfect, {1493, 1540}, 40},
    };
    int game = 0;
    for (const Case& item : cases) {
        server->rank = item.start;
        server->uploads.clear();
        const std::string id = "game" + std::to_string(++game);
        Ranks().HoldRank(id);
        Ranks().ApplyGameResult(Result(id, item.won, item.pointRank));
        server->Deliver();
        EXPECT_EQ(server->uploads, item.uploads) << item.start;
        // The held rank is the one from before the charge, and the change is counted from there,
        // not from the charged rank.
        EXPECT_EQ(Ranks().heldRank, item.start);
        EXPECT_EQ(Ranks().rankChange, item.rankChange) << item.start;
        EXPECT_EQ(server->rank, item.uploads.back());
    }
}

TEST_F(RankedGames, AGameThatNobodyWonGivesItsChargeBack) {
    server->rank = 100;
    Ranks().HoldRank("cut");
    GameResults results{.gameId = "cut"};
    // With this flag the settlement neither rewards nor keeps the charge: 93 goes back to 100.
    results.isNoContest = true;
    Ranks().ApplyGameResult(results);
    server->Deliver();
    EXPECT_EQ(server->uploads, (std::vector<int>{93, 100}));
    EXPECT_EQ(server->rank, 100);
    EXPECT_EQ(Ranks().rankChange, 0);
    // Told again, after a restart too, it moves nothing.
    Restart();
    Ranks().ApplyGameResult(results);
    server->Deliver();
    EXPECT_EQ(server->rank, 100);
}

TEST_F(RankedGames, AGameToldTwiceOrAfterARestartMovesTheRankAndPaysOnce) {
    server->rank = 270;
    const double coins = Coins();
    Ranks().HoldRank("a");
    // The same id must not be charged again: 270 less 7 is 263, where a second charge would make
    // it 256.
    Ranks().HoldRank("a");
    EXPECT_EQ(server->rank, 263);
    Restart();
    Ranks().HoldRank("a");
    EXPECT_EQ(server->rank, 263);
    // A win at 270 with 40 more reaches Orchard III: its 60 coins and the tier's 5 jewels.
    Ranks().ApplyGameResult(Result("a", true, Rank::Perfect));
    // The game stops before the server has answered, so nothing may be paid yet. Telling the
    // result again afterwards takes the settlement up once more.
    Restart();
    EXPECT_EQ(Coins(), coins);
    Ranks().ApplyGameResult(Result("a", true, Rank::Perfect));
    server->Deliver();
    EXPECT_EQ(server->rank, 310);
    EXPECT_EQ(Coins(), coins + 60);
    Restart();
    Ranks().HoldRank("a");
    Ranks().ApplyGameResult(Result("a", true, Rank::Perfect));
    server->Deliver();
    EXPECT_EQ(server->rank, 310);
    EXPECT_EQ(Coins(), coins + 60);
    // All these repeats share a single record in the save.
    EXPECT_EQ(CharacterManager::Player().rankedGames.size(), 1U);
}

TEST_F(RankedGames, AFailedRedemptionIsNeitherPaidNorRedeemedByTheNextGame) {
    server->rank = 270;
    const double coins = Coins();
    Ranks().HoldRank("first");
    server->failing = true;
    Ranks().ApplyGameResult(Result("first", true, Rank::Perfect));
    // The failed upload leaves the server at the charged 263, and the prizes for passing 300 stay
    // unpaid.
    server->Deliver();
    EXPECT_EQ(server->rank, 263);
    server->failing = false;
    // The second game starts from 263 and its loss costs 7, which gives 256. Its upload succeeds,
    // but must not bring the first game's points or prizes along.
    Ranks().HoldRank("second");
    Ranks().ApplyGameResult(Result("second", false));
    server->Deliver();
    EXPECT_EQ(server->rank, 256);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(RankedGames, TheQaOverrideShowsEverywhereWhileTheChargeUsesTheStoredRank) {
    server->rank = 400;
    server->maxRank = 900;
    Ranks().testRank = true;
    Ranks().testRankValue = 1500;
    Ranks().testMaxRankValue = 1600;
    EXPECT_EQ(Ranks().Rank(), 1500);
    EXPECT_EQ(Ranks().MaxRank(), 1600);
    EXPECT_EQ(Named(Ranks().GetDuelSubRank()), "summit 1500");
    // Charged from the stored 400, which gives 393; taken from the override it would be 1493. A
    // test value on screen thus does not spoil the real rank.
    Ranks().HoldRank("qa");
    EXPECT_EQ(server->rank, 393);
}

TEST_F(RankedGames, AClimbWalksEverySubRankAndStopsAtTheTop) {
    const auto walk = [](int from, int to) {
        std::string names;
        for (const DuelSubRank& pair : Ranks().GetAdvancedDuelSubRanks(from, to)) {
            names += Named(pair) + ";";
        }
        return names;
    };
    // The starting sub-rank is left out and the one holding the target is included. From 120 to
    // 130 both ends lie in harbour 100, so that walk is empty.
    EXPECT_EQ(walk(150, 320), "harbour 200;orchard 300;");
    EXPECT_EQ(walk(120, 130), "");
    EXPECT_EQ(walk(1400, 90000), "summit 1500;");
    EXPECT_EQ(walk(1500, 90000), "");
    // A target below the start is not met on the way up, so the walk runs to the summit instead of
    // coming back empty. A caller with a falling rank cannot count on an empty list.
    EXPECT_EQ(walk(300, 0), "orchard 450;orchard 600;cliffs 800;cliffs 1000;cliffs 1200;summit 1500;");
}

TEST_F(RankedGames, ARankedDuelIsChargedAtItsStartAndSettledAtItsEnd) {
    server->rank = 40;
    Play("duel tags 20");
    // The charge, 40 less 7, is uploaded at the start, before a move is played.
    EXPECT_EQ(server->uploads, std::vector<int>{33});
    const std::string result = Play("autoplay");
    server->Deliver();
    // Autoplay may win or lose, so either end is accepted: the held 40 with its reward, or the
    // charged 33 left as it was.
    const bool won = result.starts_with("won");
    EXPECT_EQ(server->rank, won ? 40 + Ranks().rankChange : 33) << result;
    EXPECT_EQ(Ranks().heldRank, 40);
}

}  // namespace
