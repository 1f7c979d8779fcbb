/*
 * Plays duels against the referee by raising the events that the two games would send, and checks
 * its answers, its copy of the board and the results it reports. An accepted event gives an empty
 * string and a refused one a reason. The first tests call the referee directly through a fixture;
 * the later ones go through the room service, where a refusal cuts the sender's connection, and
 * end with the room list that nodes share. Time is an argument of the calls, so waits are tested
 * by adding to it instead of sleeping.
 */
#include <gtest/gtest.h>

#include "server/realtime/DuelReferee.h"
#include "server/realtime/DuelResults.h"
#include "server/realtime/RoomService.h"

using Engine::JsonValue;
using Server::DuelReferee;
using namespace std::chrono_literals;

namespace {

// Code 10 carries an action envelope and code 11 the text of a barrier. An event with another
// code, such as the 3 raised further down, is let through.
constexpr int kAction = 10;
constexpr int kSync = 11;
using Clock = std::chrono::steady_clock;

/// Every report, as a line.
struct Recorded : Server::DuelResults {
    void Began(const std::string& duel, const std::array<std::string, 2>& players) override {
        lines.push_back("began " + duel + " " + players[0] + " " + players[1]);
    }
    // The winner is a seat number, not a player id: "won Room1 1 3" means that seat 1 won with
    // point rank 3.
    void Won(const std::string& duel, int winner, int pointRank) override {
        lines.push_back("won " + duel + " " + std::to_string(winner) + " " + std::to_string(pointRank));
    }
    void NoContest(const std::string& duel) override { lines.push_back("no contest " + duel); }

    std::vector<std::string> lines;
};

JsonValue Wholes(const std::vector<std::int64_t>& values) {
    JsonValue::Items items;
    for (const std::int64_t value : values)
        items.emplace_back(value);
    return JsonValue::MakeArray(std::move(items));
}

// The provider goes under "p" and has to be the link id of the seat that sends; the referee
// refuses an action that names the other seat's link.
JsonValue Envelope(const std::string& type, JsonValue record, const std::string& provider) {
    return JsonValue::MakeObject(
        {{"aIT", type}, {"aI", std::move(record)}, {"p", provider}, {"l", 2}, {"r", JsonValue::MakeObject()}});
}

/// Seat 0 is "a" with link "ua", seat 1 "b" with "ub"; seat 1 plays with a stone that turns flames aside.
struct Referee : ::testing::Test {
    Referee() { Reset(); }

    // Replaces the referee with one that has seen no event, so that a test can play several duels.
    // The time in `now` is kept.
    void Reset() {
        results.lines.clear();
        referee.emplace("Room1",
                        std::array<DuelReferee::Seat, 2>{DuelReferee::Seat{"a", "ua", 0},
                                                         DuelReferee::Seat{"b", "ub", Immunities()}},
                        &results);
    }
    static PowerupImmunities Immunities() {
        // The list under "bs" gives seat 1 its immunity to flames. The "x" in it must not keep the
        // other id from being read.
        return DuelReferee::ImmunitiesOf(JsonValue::MakeObject({{"bs", JsonValue::MakeArray({"83", "x"})}}));
    }

    std::string Act(int seat, const std::string& type, JsonValue record) {
        return referee->Raise(seat, kAction, Envelope(type, std::move(record), seat == 0 ? "ua" : "ub"), now);
    }
    // Side 1 is the sender's own row and 0 the other's, for moves and powerups alike. Pits count
    // from 0 to 5 in sowing order, and 6 is the store.
    std::string Move(int seat, std::int64_t pit, std::int64_t side = 1, std::int64_t move = 0) {
        return Act(seat, "RemoteMoveAction", JsonValue::MakeObject({{"mI", move}, {"pI", side}, {"sI", pit}}));
    }
    std::string Powerup(int seat, const std::string& id, std::int64_t side, std::int64_t pit) {
        return Act(seat, "RemotePowerupAction", JsonValue::MakeObject({{"pId", id}, {"pIx", side}, {"sI", pit}}));
    }
    std::string Draw(int seat, JsonValue ids) {
        return Act(seat, "RemoteDrawPowerupAction", JsonValue::MakeObject({{"p", std::move(ids)}}));
    }
    std::string Rank(int seat, std::int64_t rank) {
        return Act(seat, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", rank}}));
    }
    std::string Sync(int seat, const std::string& id) { return referee->Raise(seat, kSync, id, now); }
    /// As the filling side's game sends it: the other's row first in its sowing order, its own last and reversed.
    std::string Populate(int seat, const std::vector<std::int64_t>& other, const std::vector<std::int64_t>& ownReversed,
                         std::int64_t ownStore = 0) {
        return Act(seat, "SlotPopulateAction",
                   JsonValue::MakeObject(
                       {{"p1Ss", Wholes(other)}, {"p1Se", 0}, {"p2Ss", Wholes(ownReversed)}, {"p2Se", ownStore}}));
    }
    std::vector<int> Row(int seat) const {
        const auto& slots = referee->Board().mindPlayers[static_cast<std::size_t>(seat)].slots;
        return {slots.begin(), slots.end()};
    }

    // Declared before the referee, which is given a pointer to it, so that it is destroyed after
    // the referee.
    Recorded results;
    std::optional<DuelReferee> referee;
    Clock::time_point now = Clock::now();
};

}  // namespace

TEST_F(Referee, KeepsTheBoardOfAWholeGameAndReportsTheWinnerWithTheWinnersOwnPointRank) {
    // Seat 0 fills the board: its own row holds one stone in its first pit, seat 1's one in its last.
    EXPECT_EQ(Populate(1, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}),
              "opening stones from the side that does not fill the board");
    EXPECT_EQ(Populate(0, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}), "");
    EXPECT_EQ(results.lines, std::vector<std::string>{"began Room1 a b"});
    EXPECT_EQ(Row(0), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(1), (std::vector<int>{0, 0, 0, 0, 0, 1, 0}));

    EXPECT_EQ(Move(1, 5), "a move out of turn");
    EXPECT_EQ(Move(0, 0), "");
    EXPECT_EQ(Row(0), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
    // Into its store: a free turn, and its row is empty, so the game ends 1 to 0.
    EXPECT_EQ(Move(1, 5), "");
    // The game is decided, but the referee goes on running until it has the winner's point rank.
    // Moves are refused meanwhile.
    EXPECT_TRUE(referee->Running());
    EXPECT_EQ(Move(0, 1), "a move outside a game's turns");

    EXPECT_EQ(Rank(0, 5), "") << "the loser's rank is passed on, and not believed";
    EXPECT_EQ(Rank(1, 3), "");
    EXPECT_EQ(results.lines, (std::vector<std::string>{"began Room1 a b", "won Room1 1 3"}));
    EXPECT_FALSE(referee->Running());

    // A rematch: seat 1 fills and moves first, under the duel's next name.
    EXPECT_EQ(Sync(0, "Rematch"), "");
    EXPECT_NE(Populate(0, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}), "") << "before both asked for the rematch";
    // Both barriers are in, and the same opening from seat 0 is still refused: the filling side
    // changes with the rematch, so now seat 1 has to send it.
    EXPECT_EQ(Sync(1, "Rematch"), "");
    EXPECT_NE(Populate(0, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}), "");
    // The first list is seat 0's row as it stands; the second is seat 1's own row reversed, so 5 4
    // 3 4 5 3 becomes 3 5 4 3 4 5 on the board.
    EXPECT_EQ(Populate(1, {3, 4, 5, 4, 3, 4}, {5, 4, 3, 4, 5, 3}), "");
    EXPECT_EQ(results.lines.back(), "began Room1#2 a b");
    EXPECT_EQ(Row(1), (std::vector<int>{3, 5, 4, 3, 4, 5, 0}));
    EXPECT_EQ(Row(0), (std::vector<int>{3, 4, 5, 4, 3, 4, 0}));
    EXPECT_EQ(Move(0, 0), "a move out of turn");
    EXPECT_EQ(Move(1, 2), "");
}

TEST_F(Referee, RefusesWhatTheRulesDoNotAllowAtThatPoint) {
    // Opens with seat 0's row at 0 4 4 4 4 4 and one stone in its store. The cases lean on both:
    // pit 0 is the empty pit, and the single stone is too little for powerup 70.
    const auto opened = [&] {
        Reset();
        EXPECT_EQ(Populate(0, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 0}, 1), "");
    };
    struct Case {
        std::string name;
        std::function<std::string(Referee&)> forge;
    };
    const std::vector<Case> cases = {
        {"a move out of turn", [](Referee& r) { return r.Move(1, 0); }},
        {"a pit past the row", [](Referee& r) { return r.Move(0, 6); }},
        {"a pit before the row", [](Referee& r) { return r.Move(0, -1); }},
        {"a pit on the other's row", [](Referee& r) { return r.Move(0, 1, 0); }},
        {"a side that is no side", [](Referee& r) { return r.Move(0, 1, 2); }},
        {"a move the board does not have", [](Referee& r) { return r.Move(0, 1, 1, 1); }},
        {"a move on an empty pit", [](Referee& r) { return r.Move(0, 0); }},
        {"a pit that is text",
         [](Referee& r) {
             return r.Act(0, "RemoteMoveAction", JsonValue::MakeObject({{"mI", 0}, {"pI", 1}, {"sI", "three"}}));
         }},
        {"a record of no duel type", [](Referee& r) { return r.Act(0, "MatchDuelPlayer", JsonValue::MakeObject()); }},
        {"an envelope that is no dictionary", [](Referee& r) { return r.referee->Raise(0, kAction, "move 3", r.now); }},
        {"an action naming the other player",
         [](Referee& r) {
             return r.referee->Raise(
                 0, kAction,
                 Envelope("RemoteMoveAction", JsonValue::MakeObject({{"mI", 0}, {"pI", 1}, {"sI", 1}}), "ub"), r.now);
         }},
        {"a powerup of no catalogue", [](Referee& r) { return r.Powerup(0, "NoSuchPowerup", 1, 1); }},
        {"a powerup not drawn", [](Referee& r) { return r.Powerup(0, "71", 0, 1); }},
        {"a powerup that the store cannot pay",
         [](Referee& r) {
             // Drawn first, so that the refusal comes from the price and not from a powerup that
             // the seat does not hold.
             r.Draw(0, JsonValue::MakeArray({"70"}));
             return r.Powerup(0, "70", 1, 1);
         }},
        {"a powerup on a pit that it may not aim at",
         [](Referee& r) {
             // Powerup 72 costs one stone, which this store can pay, so what is refused is the
             // aim: pit 0 is empty here. The powerup test below takes the same aim at a pit 0 that
             // holds stones.
             r.Draw(0, JsonValue::MakeArray({"72"}));
             return r.Powerup(0, "72", 1, 0);
         }},
        {"a powerup on a store",
         [](Referee& r) {
             r.Draw(0, JsonValue::MakeArray({"72"}));
             return r.Powerup(0, "72", 1, 6);
         }},
        {"a draw of four",
         [](Referee& r) {
             return r.Draw(0, JsonValue::MakeArray({"70", "71", "72", "73"}));
         }},
        {"a draw of no catalogue", [](Referee& r) { return r.Draw(0, JsonValue::MakeArray({"7"})); }},
        {"the opening again",
         [](Referee& r) {
             return r.Populate(0, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4});
         }},
        {"a point rank past the last", [](Referee& r) { return r.Rank(1, 6); }},
        {"a negative point rank", [](Referee& r) { return r.Rank(0, -1); }},
    };
    // Each case gets its own fresh game, since a case may change a seat's hand before its refusal.
    // Only a non-empty reason is asked for, not its wording.
    for (const Case& each : cases) {
        opened();
        EXPECT_NE(each.forge(*this), "") << each.name;
    }
    // Refused too: an opening past what a fill makes, and a tie's top-up while none is due.
    Reset();
    // No opening was accepted since the reset, so these two are refused for their stones: a
    // billion in one pit, and a row of five pits where the board has six.
    EXPECT_NE(Populate(0, {1'000'000'000, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}), "");
    EXPECT_NE(Populate(0, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}), "");
    EXPECT_EQ(Move(0, 1), "a move outside a game's turns");
    // What is not the duel's own passes: other codes, and barriers of any id.
    EXPECT_EQ(referee->Raise(0, 3, "anything", now), "");
    EXPECT_EQ(Sync(0, "Hello"), "");
}

TEST_F(Referee, PlaysEachPowerupOnTheBoardAndTurnsAsideWhatTheOthersStonesAreImmuneTo) {
    // Seat 0 starts with 5 stones in its store, which pay for both powerups: 71 costs 2 and leaves
    // 3, then 72 costs 1 and leaves 2.
    EXPECT_EQ(Populate(0, {1, 2, 3, 4, 5, 0}, {4, 4, 4, 4, 4, 4}, 5), "");
    EXPECT_EQ(Draw(0, JsonValue::MakeArray({"71", "72"})), "");
    // Seat 1's stones are immune to flames: the use is paid, and its pit keeps its stones.
    EXPECT_EQ(Powerup(0, "71", 0, 2), "");
    EXPECT_EQ(Row(1), (std::vector<int>{1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(Row(0)[6], 3);
    EXPECT_EQ(Powerup(0, "71", 0, 2), "a powerup that its side does not hold");
    // Back one from the first pit passes over the other side's store into its last pit.
    EXPECT_EQ(Powerup(0, "72", 1, 0), "");
    // The four stones of pit 0 moved as a group to seat 1's last pit, which held 0 and now holds
    // 4.
    EXPECT_EQ(Row(0), (std::vector<int>{0, 4, 4, 4, 4, 4, 2}));
    EXPECT_EQ(Row(1), (std::vector<int>{1, 2, 3, 4, 5, 4, 0}));
    // The turn is still seat 0's.
    EXPECT_EQ(Move(0, 1), "");
}

TEST_F(Referee, PassesTheTurnWhenBothCountdownsRanOutAndReportsWithoutARankThatNeverCame) {
    EXPECT_EQ(Populate(0, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 1}), "");
    EXPECT_EQ(Sync(0, "TimeTurn#1"), "");
    EXPECT_EQ(Move(1, 5), "a move out of turn");
    // A side that reaches a hundred barriers alone pushes out none of the other's.
    for (int turn = 100; turn < 200; ++turn)
        EXPECT_EQ(Sync(1, "TimeTurn#" + std::to_string(turn)), "");
    // Seat 0's barrier 1 must still be remembered after the hundred others that seat 1 sent, or
    // the pair would not meet here and the turn would stay with seat 0.
    EXPECT_EQ(Sync(1, "TimeTurn#1"), "");
    EXPECT_EQ(Move(0, 0), "a move out of turn");
    // Seat 1 sows its one stone into its store: 1 to 0, with its row empty.
    EXPECT_EQ(Move(1, 5), "");
    EXPECT_EQ(results.lines.size(), 1U) << "the result waits for the winner's point rank";
    referee->Tick(now + DuelReferee::kRankWait / 2);
    EXPECT_EQ(results.lines.size(), 1U);
    referee->Tick(now + DuelReferee::kRankWait + 1ms);
    EXPECT_EQ(results.lines.back(), "won Room1 1 0");
}

TEST_F(Referee, ATieIsToppedUpAlikeForBothBeforeTheTurnsGoOn) {
    EXPECT_EQ(Populate(0, {0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0}), "");
    // The stone in pit 5 goes into the store and gives a free turn; the one from pit 4 then lands
    // in pit 5 and passes the turn to seat 1. That stone stays on the board through the tie.
    EXPECT_EQ(Move(0, 5), "");
    EXPECT_EQ(Move(0, 4), "");
    // 1 to 1, and seat 1's row is empty.
    EXPECT_EQ(Move(1, 5), "");
    EXPECT_EQ(Move(1, 0), "a move outside a game's turns");
    EXPECT_EQ(Populate(1, {1, 2, 0, 1, 2, 1}, {1, 2, 0, 1, 2, 1}),
              "opening stones from the side that does not fill the board");
    // Alike is judged on the lists as sent, one in sowing order and one reversed, so the two rows
    // need not match pit for pit on the board.
    EXPECT_EQ(Populate(0, {1, 2, 0, 1, 2, 1}, {1, 2, 0, 1, 2, 2}), "a tie's stones that are not alike for both sides");
    EXPECT_NE(Populate(0, {1, 3, 0, 1, 2, 1}, {1, 3, 0, 1, 2, 1}), "") << "more than a top-up holds";
    EXPECT_EQ(Populate(0, {1, 2, 0, 1, 2, 1}, {1, 2, 0, 1, 2, 1}), "");
    // The top-up is added to what lies there. Seat 0's list reversed is 1 2 1 0 2 1, and its last
    // pit already held a stone, so that pit comes to 2; the store keeps its 1.
    EXPECT_EQ(Row(0), (std::vector<int>{1, 2, 1, 0, 2, 2, 1}));
    EXPECT_EQ(Row(1), (std::vector<int>{1, 2, 0, 1, 2, 1, 1}));
    EXPECT_EQ(results.lines.size(), 1U) << "a tie is no result";
    // The free turn is still seat 1's.
    EXPECT_EQ(Move(1, 0), "");
}

TEST_F(Referee, ADepartureIsTheOthersWinUnlessBothLinksFellTogether) {
    struct Case {
        std::string name;
        std::function<void(Referee&)> end;
        std::string reported;
    };
    const std::vector<Case> cases = {
        {"a drop, and the winner's rank",
         [](Referee& r) {
             // The flag is true for a dropped link and false for a leave. The drop makes seat 1
             // the winner, and the result then waits for its point rank, as after a finished game.
             r.referee->Left(0, true, r.now);
             r.Rank(1, 4);
         },
         "won Room1 1 4"},
        {"a drop, and the other's soon after",
         [](Referee& r) {
             r.referee->Left(0, true, r.now);
             // One millisecond inside kTogether, the two drops make the duel a no contest; one
             // millisecond past it, in the next case, the first to drop has lost.
             r.referee->Left(1, true, r.now + DuelReferee::kTogether - 1ms);
         },
         "no contest Room1"},
        {"a drop, and the other's long after",
         [](Referee& r) {
             r.referee->Left(0, true, r.now);
             r.referee->Left(1, true, r.now + DuelReferee::kTogether + 1ms);
         },
         "won Room1 1 0"},
        {"a leave, and the other's drop soon after",
         [](Referee& r) {
             // A leave is not a lost link, so the other's drop a millisecond later does not turn
             // the result into a no contest.
             r.referee->Left(1, false, r.now);
             r.referee->Left(0, true, r.now + 1ms);
         },
         "won Room1 0 0"},
        {"a forfeit, and the winner's rank",
         [](Referee& r) {
             r.Act(0, "RemoteForfeitAction", JsonValue::MakeObject({{"f", 0}}));
             r.Rank(1, 2);
         },
         "won Room1 1 2"},
        {"the server's stop", [](Referee& r) { r.referee->Stop(r.now); }, "no contest Room1"},
        {"a link lost between the nodes", [](Referee& r) { r.referee->Lost(1, r.now); }, "no contest Room1"},
        {"a link lost between the nodes, then the other's drop",
         [](Referee& r) {
             // A link lost between the nodes settles the duel as a no contest at once, so the
             // other side's drop an hour later changes nothing.
             r.referee->Lost(0, r.now);
             r.referee->Left(1, true, r.now + 1h);
         },
         "no contest Room1"},
        {"the server's stop soon after a drop",
         [](Referee& r) {
             // The drop has decided for seat 0, but its point rank is still awaited; a stop in
             // that time withdraws the win.
             r.referee->Left(1, true, r.now);
             r.referee->Stop(r.now + 1s);
         },
         "no contest Room1"},
    };
    for (const Case& each : cases) {
        Reset();
        EXPECT_EQ(Populate(0, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}), "");
        each.end(*this);
        EXPECT_EQ(results.lines, (std::vector<std::string>{"began Room1 a b", each.reported})) << each.name;
        referee->Stop(now + 1h);
        EXPECT_EQ(results.lines.size(), 2U) << each.name << ": reported twice";
    }
    // Nothing is reported for a room left before its game began.
    Reset();
    referee->Left(0, true, now);
    referee->Stop(now);
    EXPECT_TRUE(results.lines.empty());

    // A game that the rules had decided stays decided: the loser's lost link waits for the winner's rank, and the
    // winner's goes without it.
    for (const int lost : {0, 1}) {
        Reset();
        EXPECT_EQ(Populate(0, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}), "");
        EXPECT_EQ(Move(0, 0), "");
        EXPECT_EQ(Move(1, 5), "");
        // With seat 0's link lost, seat 1 can still send its rank, 4. With the winner's own link
        // lost no rank is waited for, and the win is reported at once with 0.
        referee->Lost(lost, now);
        if (lost == 0) {
            EXPECT_EQ(Rank(1, 4), "");
        }
        EXPECT_EQ(results.lines.back(), lost == 0 ? "won Room1 1 4" : "won Room1 1 0");
    }
}

namespace {

/// One connection's side of the room service: what it was sent, and whether it was cut.
struct Outlet : Server::RoomOutlet {
    void Send(std::shared_ptr<const std::string> frame) override { frames.push_back(JsonValue::Parse(*frame)); }
    void Cut(std::string_view) override { cut = true; }

    std::optional<JsonValue> Find(const std::string& ev) const {
        for (const JsonValue& frame : frames) {
            if (const JsonValue* name = frame.Find("ev"); name && name->AsText() == ev)
                return frame;
        }
        return std::nullopt;
    }

    std::vector<JsonValue> frames;
    bool cut = false;
};

}  // namespace

TEST(RoomServiceReferee, RelaysNoRefusedEventAndCutsItsSenderAsADeparture) {
    Recorded results;
    Server::RoomService service({}, &results);
    std::array<Outlet, 2> outlets;
    std::array<Server::RoomService::ConnectionId, 2> ids{};
    std::array<std::string, 2> userIds;
    const auto now = Clock::now();
    // The first pass makes room R, since no room is open yet; the second sends the same search and
    // lands in it as seat 1.
    for (std::size_t seat = 0; seat < 2; ++seat) {
        ids[seat] = service.Open(outlets[seat], seat == 0 ? "a" : "b");
        service.Receive(ids[seat],
                        R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu","build":"b"})", now);
        // The service gives out this id at connecting, and the envelopes must name it as their
        // provider, so it is read from the frame and not made up.
        userIds[seat] = outlets[seat].Find("connected")->Find("userId")->AsText();
        service.Receive(ids[seat],
                        R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},"filter":"",)"
                        R"("create":{"name":"R","maxPlayers":2,"publishUserId":true,"props":{},"lobbyProps":[]}})",
                        now);
    }
    ASSERT_TRUE(outlets[1].Find("joinedRoom"));
    const auto raise = [&](std::size_t seat, const std::string& type, JsonValue record) {
        JsonValue message = JsonValue::MakeObject(
            {{"op", "raiseEvent"}, {"code", kAction}, {"content", Envelope(type, std::move(record), userIds[seat])}});
        service.Receive(ids[seat], message.Dump(), now);
    };
    raise(0, "SlotPopulateAction",
          JsonValue::MakeObject(
              {{"p1Ss", Wholes({4, 4, 4, 4, 4, 4})}, {"p1Se", 0}, {"p2Ss", Wholes({4, 4, 4, 4, 4, 4})}, {"p2Se", 0}}));
    ASSERT_TRUE(outlets[1].Find("event")) << "a sound opening is relayed";
    EXPECT_EQ(service.RunningDuels(), 1U);

    // Seat 1 moves out of turn.
    raise(1, "RemoteMoveAction", JsonValue::MakeObject({{"mI", 0}, {"pI", 1}, {"sI", 2}}));
    EXPECT_TRUE(outlets[1].cut);
    EXPECT_FALSE(outlets[0].cut);
    std::size_t events = 0;
    for (const JsonValue& frame : outlets[0].frames)
        events += frame.Find("ev")->AsText() == "event" ? 1 : 0;
    EXPECT_EQ(events, 0U) << "the refused move reached the other player";
    // The other player is told of the departure at the cut, before the test reports either
    // connection closed.
    ASSERT_TRUE(outlets[0].Find("playerLeft"));
    // The winner's point rank never comes: the service's clock reports the result without it.
    service.Tick(now + DuelReferee::kRankWait / 2);
    EXPECT_EQ(results.lines.size(), 1U);
    service.Tick(now + DuelReferee::kRankWait + 1s);
    EXPECT_EQ(results.lines, (std::vector<std::string>{"began R a b", "won R 0 0"}));
    service.Closed(ids[1], now);
    service.Closed(ids[0], now);
    EXPECT_EQ(service.Rooms(), 0U);
    EXPECT_EQ(results.lines.size(), 2U);
}

TEST(RoomServiceReferee, WhileDrainingMakesAndJoinsNoRoom) {
    Recorded results;
    Server::RoomService service({}, &results);
    Outlet outlet;
    const auto id = service.Open(outlet, "a");
    const auto now = Clock::now();
    service.Receive(id, R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu","build":"b"})", now);
    // Connected before the drain, the player is still answered after it, but with a failed join
    // instead of a new room.
    service.Drain();
    service.Receive(id,
                    R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},"filter":"",)"
                    R"("create":{"name":"R","maxPlayers":2,"publishUserId":true,"props":{},"lobbyProps":[]}})",
                    now);
    ASSERT_TRUE(outlet.Find("joinRandomFailed"));
    EXPECT_EQ(service.Rooms(), 0U);
}

namespace {

/// What the room service tells the nodes' relay; it runs no search of its own.
struct Relay : Server::RoomRelay {
    bool Forward(ConnectionId, std::string_view) override { return false; }
    bool Search(ConnectionId, const Wire::Realtime::Request&, std::string_view) override {
        ++searches;
        return false;
    }
    void Closed(ConnectionId id) override { closed.push_back(id); }
    void Listed(const Server::ListedRoom& room) override { listed.push_back(room.name + " " + room.lobby); }
    void Unlisted(const Server::ListedRoom& room) override { unlisted.push_back(room.name); }

    int searches = 0;
    std::vector<ConnectionId> closed;
    std::vector<std::string> listed;
    std::vector<std::string> unlisted;
};

// Room and filter are pasted into the JSON as they are, so they must hold no quotes or
// backslashes. The room made carries C0 = 5, which the filters below are tested against.
std::string Search(const std::string& room, const std::string& filter) {
    return R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},"filter":")" + filter +
           R"(","create":{"name":")" + room +
           R"(","maxPlayers":2,"publishUserId":true,"props":{"C0":5},"lobbyProps":["C0"]}})";
}

}  // namespace

TEST(RoomServiceRelay, ListsTheOpenRoomsAndJoinsARelayedSearchOnlyWhereItMayStillJoin) {
    Server::RoomService service;
    Relay relay;
    service.RelayThrough(&relay);
    const auto now = Clock::now();
    std::array<Outlet, 4> outlets;
    const auto maker = service.Open(outlets[0], "a");
    service.Receive(maker, R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu","build":"b"})",
                    now);
    service.Receive(maker, Search("R", ""), now);
    EXPECT_EQ(relay.searches, 1);
    EXPECT_EQ(relay.listed, std::vector<std::string>{"R duelGames"});

    // Stands for a player connected to another node. The build "b" matches the maker's; the next
    // connection's "other" does not, which is enough to keep it out of R.
    const auto joiner = service.OpenRelayed(outlets[1], "b", "b", "ub", JsonValue::MakeObject());
    const auto otherBuild = service.OpenRelayed(outlets[2], "c", "other", "uc", JsonValue::MakeObject());
    struct Case {
        std::string name;
        Server::RoomService::ConnectionId id;
        std::string room;
        std::string frame;
    };
    // Each case has one thing wrong with it; C0 > 10, for instance, fails on the room's 5.
    for (const Case& each : {
             Case{"another build", otherBuild, "R", Search("S", "")},
             Case{"a room not here", joiner, "Q", Search("S", "")},
             Case{"a filter it fails", joiner, "R", Search("S", "C0 > 10")},
             Case{"another lobby", joiner, "R",
                  R"({"op":"joinRandomOrCreate","lobby":{"name":"else","type":"sql"},"filter":"",)"
                  R"("create":{"maxPlayers":2,"props":{},"lobbyProps":[]}})"},
             Case{"no search", joiner, "R", R"({"op":"leave"})"},
             Case{"a frame that does not read", joiner, "R", "{"},
             Case{"an id that the room has not", joiner, "R", R"({"op":"joinRandom","expectedProps":{"Id":"g"}})"},
         }) {
        EXPECT_FALSE(service.JoinRelayed(each.id, each.room, each.frame, now)) << each.name;
    }
    EXPECT_TRUE(outlets[1].frames.empty()) << "a refused relayed join is answered by its own node";
    // The search joins R although it names S for a room to create: 5 is below 10, and the room
    // named in the call is the one joined.
    EXPECT_TRUE(service.JoinRelayed(joiner, "R", Search("S", "C0 < 10"), now));
    ASSERT_TRUE(outlets[1].Find("joinedRoom"));
    EXPECT_TRUE(outlets[0].Find("playerEntered"));
    EXPECT_EQ(relay.unlisted, std::vector<std::string>{"R"}) << "a full room is off the list";
    const auto late = service.OpenRelayed(outlets[3], "d", "b", "ud", JsonValue::MakeObject());
    EXPECT_FALSE(service.JoinRelayed(late, "R", Search("S", ""), now)) << "the room filled meanwhile";

    // The relayed member leaves, as its own node's frame tells it to.
    service.ReceiveHere(joiner, R"({"op":"leave"})", now);
    EXPECT_TRUE(outlets[1].Find("leftRoom"));

    // A node that drains takes its open rooms off the list.
    service.Receive(late, Search("T", ""), now);
    ASSERT_EQ(relay.listed.size(), 2U);
    service.Drain();
    // Listed lines hold the name and the lobby with a space between, so the name is cut out at the
    // space. The test does not fix which room was listed last.
    EXPECT_EQ(relay.unlisted.back(), relay.listed.back().substr(0, relay.listed.back().find(' ')));
    service.Closed(maker, now);
    // Only the maker was closed; leaving a room or a drain does not count as a closed connection.
    EXPECT_EQ(relay.closed, std::vector<Server::RoomService::ConnectionId>{maker});
}
