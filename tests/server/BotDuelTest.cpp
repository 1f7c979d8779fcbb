#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "RoomClient.h"
#include "TestServer.h"
#include "rules/BoardCounts.h"
#include "rules/DuelSowing.h"
#include "server/Clock.h"
#include "server/duels/DuelLedger.h"
#include "server/store/Database.h"
#include "wire/BotDuels.h"

using Engine::JsonValue;
using Server::Standing;
namespace BotDuels = Wire::BotDuels;

namespace {

constexpr std::string_view kTicket = "/backend/v1/duels/bot/ticket";
constexpr std::string_view kResult = "/backend/v1/duels/bot/result";

/// A player who searched, found nobody, and left the search's room, as the game does before its bot steps in.
class Searcher {
public:
    explicit Searcher(const TestServer& server) : server(server), link(server) {
        GiveStanding(link.PlayerId(), Standing{.rank = 20, .maxRank = 20});
        link.Search("", 20);
        link.Expect("createdRoom");
        link.Expect("joinedRoom");
        link.Send(JsonValue::MakeObject({{"op", "leave"}}));
        link.Next(std::chrono::milliseconds(300));
    }

    TestServer::Answer AskTicket() const {
        return server.Post(std::string(kTicket), JsonValue::MakeObject({{"gameId", "GameBot"}}), link.Token());
    }
    std::string Ticket() const {
        const auto answer = AskTicket();
        if (answer.status != 200)
            throw std::runtime_error("No ticket: " + answer.text);
        return answer.body.Find("ticket")->AsText();
    }
    TestServer::Answer Send(const BotDuels::Record& record) const {
        return server.Post(std::string(kResult), record.Write(), link.Token());
    }
    Standing Now() const {
        Server::Clock clock;
        return Server::DuelLedger(*OpenServerDatabase(), clock).Of(link.PlayerId());
    }

    const TestServer& server;
    RoomClient link;
};

/// A whole duel by the rules, four stones to a pit: side 0 sows where its store gains most, side 1 from its first pit
/// that has stones. The record names the winner that its board gives.
/// With `passAt`, the turn of that step runs out instead, and passes to the other side.
BotDuels::Record PlayedDuel(int human, int passAt = -1) {
    const DuelSowing sow;
    MindBoard board;
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int pit = 0; pit < kPitsPerSide; ++pit)
            board.SetBalls({side, pit}, 4);
    }
    board.mindPlayers[1].reverse = true;
    BotDuels::Record record{.opening = CountsOf(board), .reversed = 1, .human = human, .first = 0};
    const auto store = [&](const MindBoard& on, int side) { return on.GetBalls({side, MindPlayer::storeIndex}); };
    const auto ended = [&] {
        bool empty[2] = {true, true};
        for (int side = 0; side < 2; ++side) {
            for (int pit = 0; pit < kPitsPerSide; ++pit)
                empty[side] = empty[side] && board.GetBalls({side, pit}) == 0;
        }
        return store(board, 0) >= 30 || store(board, 1) >= 30 || empty[0] || empty[1];
    };
    while (!ended()) {
        const int mover = board.mindPlayerIndex;
        if (static_cast<int>(record.steps.size()) == passAt) {
            board.mindPlayerIndex = static_cast<std::int8_t>(1 - mover);
            record.steps.push_back({.kind = BotDuels::Step::Kind::Pass});
            continue;
        }
        int chosen = -1;
        int best = -1;
        for (int pit = 0; pit < kPitsPerSide; ++pit) {
            MindBoard trial = board;
            if (!trial.Apply({&sow, MoveIndex(mover, pit)}))
                continue;
            const int gain = mover == 0 ? store(trial, 0) : kPitsPerSide - pit;
            if (gain > best) {
                best = gain;
                chosen = pit;
            }
        }
        board.Apply({&sow, MoveIndex(mover, chosen)});
        record.steps.push_back({.pit = chosen});
    }
    if (store(board, 0) == store(board, 1))
        throw std::logic_error("The made-up duel ended in a tie");
    record.winner = store(board, 0) > store(board, 1) ? 0 : 1;
    return record;
}

/// Waits out the least time that the record's sowings take the game to show, by the fixture's setting.
void TakeTheTime(const BotDuels::Record& record) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * record.steps.size() + 50));
}

}  // namespace

TEST(BotDuels, ATicketNeedsASearchThatFoundNobodyAndEachSearchGivesOne) {
    const TestServer server;
    // Logged in and linked, with no search at all.
    RoomClient idle(server);
    EXPECT_EQ(server.Post(std::string(kTicket), JsonValue::MakeObject({{"gameId", "GameBot"}}), idle.Token()).status,
              409);

    const Searcher searcher(server);
    const auto ticket = searcher.AskTicket();
    ASSERT_EQ(ticket.status, 200) << ticket.text;
    EXPECT_EQ(ticket.body.Find("ticket")->AsText().size(), 32U);
    // The start charges the player as any duel's start does.
    EXPECT_EQ(searcher.Now(), (Standing{.rank = 13, .maxRank = 20}));
    EXPECT_EQ(searcher.AskTicket().status, 409);
    EXPECT_EQ(searcher.Now().rank, 13);
}

TEST(BotDuels, ARecordIsPaidOnceAndTheBotsRematchIsADuelOfItsOwn) {
    const TestServer server;
    const Searcher searcher(server);
    BotDuels::Record won = PlayedDuel(0);
    ASSERT_EQ(won.winner, 0) << "the made-up duel should go to the side that plays for its store";
    won.ticket = searcher.Ticket();
    won.pointRank = 2;
    TakeTheTime(won);
    const auto answer = searcher.Send(won);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_TRUE(answer.body.Find("won")->AsBool());
    EXPECT_EQ(searcher.Now(), (Standing{.rank = 40, .maxRank = 40, .wins = 1}));
    // The same record again, or the same ticket with another record, is refused and pays nothing.
    EXPECT_EQ(searcher.Send(won).status, 409);
    BotDuels::Record other = won;
    other.pointRank = 5;
    EXPECT_EQ(searcher.Send(other).status, 409);
    EXPECT_EQ(searcher.Now(), (Standing{.rank = 40, .maxRank = 40, .wins = 1}));

    // The rematch: charged again, and lost to the bot.
    BotDuels::Record lost = PlayedDuel(1);
    lost.ticket = searcher.Ticket();
    EXPECT_EQ(searcher.Now().rank, 33);
    TakeTheTime(lost);
    const auto loss = searcher.Send(lost);
    ASSERT_EQ(loss.status, 200) << loss.text;
    EXPECT_FALSE(loss.body.Find("won")->AsBool());
    EXPECT_EQ(searcher.Now(), (Standing{.rank = 33, .maxRank = 40, .wins = 1, .losses = 1}));
    // A forfeit is the player's loss, whatever the board.
    BotDuels::Record forfeit = PlayedDuel(0);
    forfeit.ticket = searcher.Ticket();
    forfeit.forfeit = true;
    forfeit.steps.resize(6);
    forfeit.winner = 1;
    TakeTheTime(forfeit);
    EXPECT_EQ(searcher.Send(forfeit).status, 200);
    EXPECT_EQ(searcher.Now(), (Standing{.rank = 26, .maxRank = 40, .wins = 1, .losses = 2}));
}

TEST(BotDuels, ATurnWhoseTimeRanOutPassesToTheOtherSide) {
    const TestServer server;
    const Searcher searcher(server);
    BotDuels::Record passed = PlayedDuel(0, 3);
    passed.ticket = searcher.Ticket();
    TakeTheTime(passed);
    // Read back as the server reads it, the pass is still there.
    ASSERT_EQ(BotDuels::Record::Read(passed.Write()).steps, passed.steps);
    // Without the pass, the next side's sowings are out of turn.
    BotDuels::Record unpassed = passed;
    std::erase_if(unpassed.steps, [](const BotDuels::Step& step) { return step.kind == BotDuels::Step::Kind::Pass; });
    EXPECT_EQ(searcher.Send(unpassed).status, 422);
    const auto answer = searcher.Send(passed);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.body.Find("won")->AsBool(), passed.winner == 0);
}

TEST(BotDuels, ImpossibleHastyOrForeignRecordsAreRefusedAndChangeNoRow) {
    const TestServer server;
    const Searcher searcher(server);
    BotDuels::Record honest = PlayedDuel(0);
    honest.ticket = searcher.Ticket();
    // At once after the ticket, with nothing asked between: the game could not have shown so many sowings yet.
    EXPECT_EQ(searcher.Send(honest).status, 422);
    const Standing charged = searcher.Now();
    TakeTheTime(honest);

    struct Case {
        std::string what;
        std::function<void(BotDuels::Record&)> change;
    };
    const std::vector<Case> cases = {
        {"a sowing from an empty pit",
         [](BotDuels::Record& r) {
             r.opening[2] = 0;
             r.opening[3] += 4;
             r.steps.insert(r.steps.begin(), BotDuels::Step{.pit = 2});
         }},
        {"a sowing out of turn", [](BotDuels::Record& r) { r.first = 1; }},
        {"stones in a store at the start", [](BotDuels::Record& r) { r.opening[6] = 30; }},
        {"the other side named the winner", [](BotDuels::Record& r) { r.winner = 1; }},
        {"a record that stops before the end", [](BotDuels::Record& r) { r.steps.resize(r.steps.size() / 2); }},
        {"a step after the end", [](BotDuels::Record& r) { r.steps.push_back(r.steps.back()); }},
        {"a powerup that fills its user's store",
         [](BotDuels::Record& r) {
             BotDuels::Step powerup{.kind = BotDuels::Step::Kind::Powerup, .side = 1, .pit = 0, .powerup = "7"};
             powerup.after = r.opening;
             powerup.after[6] = 29;
             powerup.after[0] = 0;
             r.steps.insert(r.steps.begin(), powerup);
         }},
        {"a top-up without a tie",
         [](BotDuels::Record& r) {
             BotDuels::Step topUp{.kind = BotDuels::Step::Kind::TopUp, .after = r.opening};
             topUp.after[0] += 2;
             r.steps.insert(r.steps.begin(), topUp);
         }},
    };
    for (const Case& each : cases) {
        BotDuels::Record forged = honest;
        each.change(forged);
        const auto answer = searcher.Send(forged);
        EXPECT_EQ(answer.status, 422) << each.what << ": " << answer.text;
        EXPECT_EQ(searcher.Now(), charged) << each.what;
    }
    // Another player's ticket is not theirs to end.
    const Searcher thief(server);
    EXPECT_EQ(thief.Send(honest).status, 403);
    EXPECT_EQ(searcher.Now(), charged);
    // The honest record is still taken after all of them.
    EXPECT_EQ(searcher.Send(honest).status, 200);
    EXPECT_EQ(searcher.Now().wins, 1);
}
