/*
 * Runs the realtime client link against the server that the test fixture started, partly through
 * relays that can delay, cut or stall the traffic. The test's own thread does the work of the
 * links' loops: Until() services the given players in turn and checks a condition after each
 * round. What a link reports is written down by its player's Recorder, which the assertions then
 * read without a lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "FaultRelay.h"
#include "ServerLogin.h"
#include "net/RealtimeLink.h"

using Engine::JsonValue;
using Engine::RealtimeState;
using namespace std::chrono_literals;

namespace {

// The number is drawn once and kept, so the players of one run all give the same build, while
// another run of the tests draws its own.
std::string Build() {
    static const std::string build = "link-test-" + std::to_string(std::random_device{}());
    return build;
}

/// Writes down what a link reports.
struct Recorder : Engine::RealtimeCallbacks {
    void OnConnected() override { said.emplace_back("connected"); }
    void OnDisconnected(const std::string&) override { said.emplace_back("disconnected"); }
    void OnCreatedRoom() override { said.emplace_back("created"); }
    void OnJoinedRoom() override { said.emplace_back("joined"); }
    void OnJoinRandomFailed(int, const std::string&) override { said.emplace_back("joinFailed"); }
    void OnLeftRoom() override { said.emplace_back("left"); }
    void OnPlayerEntered(const Engine::RealtimePlayer&) override { said.emplace_back("entered"); }
    void OnPlayerLeft(int) override { said.emplace_back("playerLeft"); }
    void OnEvent(int code, int sender, const JsonValue& content) override {
        events.push_back(Received{code, sender, content});
    }

    struct Received {
        int code;
        int sender;
        JsonValue content;
    };
    std::vector<std::string> said;
    std::vector<Received> events;

    // A word stays once written, so this tells that something happened at some time, not that it
    // still holds; a wait for a second occurrence would end at once.
    bool Saw(const std::string& what) const { return std::ranges::find(said, what) != said.end(); }
};

struct Player {
    explicit Player(unsigned short port, const std::string& token = NewToken())
        : link("ws://127.0.0.1:" + std::to_string(port) + "/realtime/v1", [token] { return token; },
               {.connectTimeout = 2000ms, .silence = 1000ms, .build = Build()}) {
        link.AddCallbacks(recorder);
    }

    Net::RealtimeLink link;
    Recorder recorder;
};

/// Services every link, as their loop threads would, until `done` or the wait passes.
template <class Done>
bool Until(std::initializer_list<Player*> players, Done done, std::chrono::milliseconds wait = 5s) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        // All the given players are serviced before the condition is read, since one side's
        // progress may hang on the other's.
        for (Player* player : players)
            player->link.Service();
        if (done())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

const Engine::RealtimeConnectSettings kSettings{.appId = "ulvaro-duels", .appVersion = "1.0", .region = "eu"};

// The rank becomes the room's C0, which is also listed among the lobby props and which the filters
// of the searches name: DuelRoom(100) answers "C0 BETWEEN 90 AND 110", DuelRoom(500) does not. Two
// players fill the room.
Engine::RealtimeRoomOptions DuelRoom(int rank) {
    return {.name = "",
            .maxPlayers = 2,
            .publishUserId = true,
            .props = JsonValue::MakeObject({{"C0", rank}}),
            .lobbyProps = {"C0"}};
}

/// Two players in one room, each through a relay of its own.
struct Meeting {
    Meeting()
        : firstRelay(ServerPort()), secondRelay(ServerPort()), first(firstRelay.Port()), second(secondRelay.Port()) {
        EXPECT_TRUE(first.link.Connect(kSettings));
        EXPECT_TRUE(second.link.Connect(kSettings));
        EXPECT_TRUE(Until({&first, &second}, [&] {
            return first.link.State() == RealtimeState::Connected && second.link.State() == RealtimeState::Connected;
        }));
        EXPECT_FALSE(first.link.UserId().empty());
        // The first search must have ended in a room before the second starts, or both could find
        // none and each make its own. The second's DuelRoom(105) then goes unused, because the
        // first's room with its C0 of 100 lies between 90 and 110.
        EXPECT_TRUE(first.link.JoinRandomOrCreate("duelGames", "C0 BETWEEN 90 AND 110", DuelRoom(100)));
        EXPECT_TRUE(Until({&first}, [&] { return first.link.State() == RealtimeState::Joined; }));
        EXPECT_TRUE(second.link.JoinRandomOrCreate("duelGames", "C0 BETWEEN 90 AND 110", DuelRoom(105)));
        EXPECT_TRUE(Until({&first, &second}, [&] {
            return second.link.State() == RealtimeState::Joined && first.recorder.Saw("entered");
        }));
    }

    // The relays come before the players, since members are built in this order and each player
    // needs its relay's port.
    FaultRelay firstRelay;
    FaultRelay secondRelay;
    Player first;
    Player second;
};

}  // namespace

TEST(RealtimeLink, MeetsInARoomAndRelaysEventsInOrderThroughADelayedLink) {
    Meeting meeting;
    // Only the first list holds "created", which shows that the second player joined the room
    // instead of making one.
    EXPECT_EQ(meeting.first.recorder.said, (std::vector<std::string>{"connected", "created", "joined", "entered"}));
    EXPECT_EQ(meeting.second.recorder.said, (std::vector<std::string>{"connected", "joined"}));
    const auto room = meeting.second.link.CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->PlayerCount(), 2);
    EXPECT_EQ(room->localActor, 2);
    EXPECT_EQ(room->players.at(1).userId, meeting.first.link.UserId());

    meeting.firstRelay.SetDelay(40ms, 30ms);
    meeting.secondRelay.SetDelay(40ms, 30ms);
    constexpr int kEvents = 80;
    for (int i = 0; i < kEvents; ++i) {
        // Of a code that no duel uses, which the server's referee lets by as it stands.
        ASSERT_TRUE(meeting.first.link.RaiseEvent(1, JsonValue::MakeObject({{"n", i}})));
        // The server lets fifty a second through, with a burst of a hundred.
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(
        Until({&meeting.first, &meeting.second}, [&] { return meeting.second.recorder.events.size() == kEvents; }));
    for (int i = 0; i < kEvents; ++i) {
        // The content carries the loop's number, so a lost, doubled or swapped event shows as a
        // mismatch at its index.
        EXPECT_EQ(meeting.second.recorder.events[i].content.Find("n")->AsInt(), i);
        EXPECT_EQ(meeting.second.recorder.events[i].sender, 1);
    }
    EXPECT_TRUE(meeting.first.recorder.events.empty());

    EXPECT_TRUE(meeting.second.link.LeaveRoom());
    EXPECT_TRUE(Until({&meeting.first, &meeting.second},
                      [&] { return meeting.second.recorder.Saw("left") && meeting.first.recorder.Saw("playerLeft"); }));
    EXPECT_FALSE(meeting.second.link.CurrentRoom());
    EXPECT_EQ(meeting.first.link.CurrentRoom()->PlayerCount(), 1);
}

TEST(RealtimeLink, ReportsACutLinkAtOnceAndTheOtherSeesTheLeave) {
    Meeting meeting;
    meeting.secondRelay.Cut();
    EXPECT_TRUE(Until(
        {&meeting.first, &meeting.second},
        [&] {
            return meeting.second.link.State() == RealtimeState::Disconnected &&
                   meeting.first.recorder.Saw("playerLeft");
        },
        2s));
    EXPECT_TRUE(meeting.second.recorder.Saw("disconnected"));
    EXPECT_FALSE(meeting.second.link.CurrentRoom());
    EXPECT_FALSE(meeting.second.link.RaiseEvent(10, 1));
}

TEST(RealtimeLink, DropsAStalledLinkAfterItsSilence) {
    Meeting meeting;
    // Unlike after a cut, the link has to find out by hearing nothing for the 1000 ms of silence
    // that Player sets.
    meeting.secondRelay.Stall(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Until(
        {&meeting.first, &meeting.second},
        [&] {
            return meeting.second.link.State() == RealtimeState::Disconnected &&
                   meeting.first.recorder.Saw("playerLeft");
        },
        4s));
    // The lower bound tells a drop by silence from one at once. It is half the silence, which
    // leaves room for quiet time that passed before `start`.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(RealtimeLink, PropsSetWithoutAConnectionGoWithTheNextAndTheRoomShowsThem) {
    // As a game that searches while its link is still being made: the props find no connection, the join does.
    Player first(ServerPort());
    Player second(ServerPort());
    const JsonValue props = JsonValue::MakeObject({{"PlayerInfo", JsonValue::MakeObject({{"Name", "first"}})}});
    // The call reports that nothing was sent, yet the link must keep the props for the join
    // further down, as the test never sets them again.
    EXPECT_FALSE(first.link.SetLocalProps(props));
    ASSERT_TRUE(first.link.Connect(kSettings));
    ASSERT_TRUE(second.link.Connect(kSettings));
    ASSERT_TRUE(Until({&first, &second}, [&] {
        return first.link.State() == RealtimeState::Connected && second.link.State() == RealtimeState::Connected;
    }));
    // No room that Meeting leaves behind can match here: its C0 of 100 is outside 490 to 510.
    ASSERT_TRUE(first.link.JoinRandomOrCreate("duelGames", "C0 BETWEEN 490 AND 510", DuelRoom(500)));
    ASSERT_TRUE(Until({&first}, [&] { return first.link.State() == RealtimeState::Joined; }));
    ASSERT_TRUE(second.link.JoinRandomOrCreate("duelGames", "C0 BETWEEN 490 AND 510", DuelRoom(500)));
    ASSERT_TRUE(Until({&first, &second},
                      [&] { return second.link.State() == RealtimeState::Joined && first.recorder.Saw("entered"); }));

    const auto own = first.link.CurrentRoom();
    const auto seen = second.link.CurrentRoom();
    ASSERT_TRUE(own && seen);
    for (const auto& [room, who] : {std::pair{*own, "the player itself"}, std::pair{*seen, "the other player"}}) {
        SCOPED_TRACE(who);
        ASSERT_TRUE(room.players.contains(1));
        // A missing prop is shown as "none" in the failure instead of being dereferenced as null.
        EXPECT_EQ(room.players.at(1).props.Find("PlayerInfo") ? room.players.at(1).props.Find("PlayerInfo")->Dump()
                                                              : std::string("none"),
                  props.Find("PlayerInfo")->Dump());
    }
}

TEST(RealtimeLink, FailsAConnectionWithoutALoginOrAServer) {
    // The first case reaches the server with an empty token; the second has a valid token but a
    // port where no such server is expected.
    for (const auto& [port, token] :
         {std::pair{ServerPort(), std::string()}, std::pair{static_cast<unsigned short>(9), NewToken()}}) {
        Player player(port, token);
        // Connect() still returns true, since the failure is known only later and comes through
        // OnDisconnected.
        ASSERT_TRUE(player.link.Connect(kSettings));
        EXPECT_TRUE(Until(
            {&player}, [&] { return player.recorder.Saw("disconnected"); }, 4s));
        EXPECT_EQ(player.link.State(), RealtimeState::Disconnected);
        EXPECT_FALSE(player.recorder.Saw("connected"));
    }
}

TEST(RealtimeLink, SendsTheLoginOnlyToThisMachineOrOverTls) {
    // The address is another machine's and the scheme is unencrypted, so Connect() must refuse by
    // its result, before the login token can go out.
    Net::RealtimeLink far("ws://192.0.2.1:47300/realtime/v1", [] { return std::string("secret"); });
    EXPECT_FALSE(far.Connect(kSettings));
    EXPECT_EQ(Net::RealtimeUrlOf("http://127.0.0.1:47300/"), "ws://127.0.0.1:47300/realtime/v1");
    EXPECT_EQ(Net::RealtimeUrlOf("https://play.example/"), "wss://play.example/realtime/v1");
}
