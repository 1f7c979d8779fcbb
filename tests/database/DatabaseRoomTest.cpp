#include <gtest/gtest.h>

#include <random>

#include "DatabaseClient.h"
#include "ServerLogin.h"
#include "SignedInGameTest.h"
#include "engine/base/Tracked.h"
#include "engine/base/Version.h"
#include "net/RealtimeLink.h"
#include "online/plexo/Matcher.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/database/Lobby.h"

using Engine::JsonValue;

namespace {

/// What a room of these tests is searched by: a rank and a tag that no other test's rooms carry.
struct TableInfo final : RoomInfo {
    static void Describe(Engine::TypeBuilder<TableInfo>& type) {
        type.Base<RoomInfo>().Field("rank", &TableInfo::rank).Field("tag", &TableInfo::tag);
    }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::int64_t rank = 0;
    std::string tag;
};

std::string NewTag() {
    static std::mt19937_64 random(std::random_device{}());
    return "tag" + std::to_string(random());
}

struct Counting final : Engine::Tracked, Room::WaitingPlayerAddedListener, Room::WaitingPlayerRemovedListener {
    void OnWaitingPlayerAdded() override { ++added; }
    void OnWaitingPlayerRemoved() override { ++removed; }
    int added = 0;
    int removed = 0;
};

/// Another player's device, through a database link of its own: it makes, joins and answers rooms by writing the
/// record as a room of the game's does.
struct Peer {
    Peer() : client(ServerPort()) {}

    std::string Uid() const { return client.link.Uid(); }
    bool Write(const std::string& path, const JsonValue& value) {
        const Engine::DatabaseResult result = client.Call([&](auto done) { client.link.Set(path, value, done); });
        EXPECT_FALSE(result.Faulted()) << path << ": " << result.error;
        return !result.Faulted();
    }
    JsonValue Read(const std::string& path) {
        return client.Call([&](auto done) { client.link.Get(path, std::nullopt, done); }).snapshot.value;
    }

    /// A room that this peer waits in, of two unless told, found by its rank and tag.
    std::string MakeRoom(std::int64_t rank, const std::string& tag, std::int64_t limit = 2) {
        std::string id = Lobby::GenerateRoomName();
        const JsonValue info = JsonValue::MakeObject({{"r", rank}, {"t", tag}});
        Write("lobby/rooms/" + id, JsonValue::MakeObject({{"gI", ""},
                                                          {"s", 0},
                                                          {"lt", limit},
                                                          {"wP", JsonValue::MakeObject({{Uid(), true}})},
                                                          {"rI", info},
                                                          {"tC", Engine::DatabaseService::ServerTimestamp()},
                                                          {"tE", 0}}));
        Write("lobby/roomInfo/r/" + id, JsonValue(rank));
        Write("lobby/roomInfo/t/" + id, JsonValue(tag));
        return id;
    }
    /// Sets its flag back to true whenever it is asked to confirm in the room.
    void Answer(const std::string& roomId) {
        const std::string flag = "lobby/rooms/" + roomId + "/wP/" + Uid();
        client.link.Listen(flag, std::nullopt, [this, flag](const Engine::DatabaseSnapshot& snapshot) {
            if (snapshot.value == JsonValue(false)) {
                ++asked;
                client.link.Set(flag, JsonValue(true), [](const Engine::DatabaseResult&) {});
            }
        });
    }

    DatabaseClient client;
    int asked = 0;
};

/// The game against the server, on a seed of its own, since the ids of its rooms and games are drawn from it.
App::Options OnASeedOfItsOwn() {
    App::Options options = AgainstTheServer();
    options.seed = std::random_device()();
    return options;
}

/// The game, logged in and signed in to the database, with a lobby.
class DatabaseRooms : public SignedInGameTest {
protected:
    DatabaseRooms() : SignedInGameTest(OnASeedOfItsOwn()) {
        // The room service too, where a room's game is begun and joined.
        RunUntil([] { return !Plexor::SharedAuth()->UID().empty(); }, "the room service", 10);
        lobby = std::make_shared<Lobby>();
    }
    void TearDown() override {
        Lobby::RunningRoom() = nullptr;
        SignedInGameTest::TearDown();
    }

    /// Runs the game, and services the peers, until `done`.
    void Until(const std::function<bool()>& done, const char* what, std::initializer_list<Peer*> peers = {},
               float seconds = 10) {
        RunUntil(
            [&] {
                for (Peer* peer : peers)
                    peer->client.link.Service();
                return done();
            },
            what, seconds);
    }

    template <class T>
    T Await(const Core::Net::Promise<T>& promise, const char* what, std::initializer_list<Peer*> peers = {}) {
        std::optional<T> value;
        std::string failure;
        promise.Then([&](T got) { value = std::move(got); });
        promise.Catch([&](const std::string& failed) { failure = failed; });
        Until([&] { return value.has_value() || !failure.empty(); }, what, peers);
        EXPECT_TRUE(failure.empty()) << what << ": " << failure;
        return value.value_or(T{});
    }

    /// The condition that a join fails with.
    std::string JoinFailure(const Lobby::RoomPromise& joining, float seconds = 10) {
        std::string failure;
        bool joined = false;
        joining.Then([&](const std::shared_ptr<Room>&) { joined = true; });
        joining.Catch([&](const std::string& failed) { failure = failed.substr(0, failed.find(':')); });
        Until([&] { return joined || !failure.empty(); }, "the join's end", {}, seconds);
        EXPECT_FALSE(joined);
        return failure;
    }

    static std::shared_ptr<RoomInfoSelector> RankAndTag(const std::string& tag) {
        auto byTag = RoomInfoSelector::TextInfo("tag");
        byTag->Is(tag);
        byTag->AndNumericInfo("rank")->Between(90, 110);
        return byTag;
    }

    std::shared_ptr<Lobby> lobby;
};

}  // namespace

TEST(DatabaseLobby, SelectsTheFirstRoomThatEveryPartNamesAndOrdersAPartsResults) {
    const auto pairs = [](std::initializer_list<std::pair<const char*, int>> entries) {
        std::vector<Pair> list;
        for (const auto& [key, value] : entries)
            list.push_back({.Key = key, .Value = JsonValue(value)});
        return list;
    };
    struct Case {
        std::vector<std::vector<Pair>> parts;
        std::optional<std::string> room;
    };
    const std::vector<Case> cases = {
        {{pairs({{"a", 1}, {"b", 2}}), pairs({{"b", 5}})}, "b"},
        {{pairs({{"a", 1}}), pairs({})}, std::nullopt},
        {{pairs({{"c", 1}, {"a", 2}, {"b", 3}}), pairs({{"b", 1}, {"a", 1}}), pairs({{"b", 0}, {"a", 0}})}, "a"},
        {{pairs({{"a", 1}}), pairs({{"b", 1}})}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Lobby::SelectRoom(test.parts), test.room);

    Engine::DatabaseSnapshot snapshot;
    snapshot.children = {{"a", JsonValue(2)}, {"b", JsonValue(9)}, {"c", JsonValue(5)}};
    RoomInfoSelector::QueryData part;
    const auto keys = [&](RoomInfoSelector::QueryData::Order order) {
        part.order = order;
        std::string text;
        for (const Pair& pair : Lobby::GetResultsInPairList(part, snapshot))
            text += pair.Key;
        return text;
    };
    EXPECT_EQ(keys(RoomInfoSelector::QueryData::Order::Descending), "bca");
    EXPECT_EQ(keys(RoomInfoSelector::QueryData::Order::Ascending), "acb");
    EXPECT_EQ(keys(RoomInfoSelector::QueryData::Order::None), "abc");
}

TEST_F(DatabaseRooms, AJoinerFillsTheRoomBothConfirmAndItBeginsTheGameThatItDeclares) {
    Peer peer;
    const std::string tag = NewTag();
    // Rooms that match one part only are passed over.
    peer.MakeRoom(300, tag);
    peer.MakeRoom(100, NewTag());
    const std::string wanted = peer.MakeRoom(100, tag);
    EXPECT_EQ(wanted.size(), 14U);
    EXPECT_TRUE(wanted.starts_with("Room"));
    peer.Answer(wanted);

    const std::shared_ptr<Room> room = Await(lobby->JoinRoom<TableInfo>(RankAndTag(tag)), "the join", {&peer});
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Id, wanted);
    EXPECT_EQ(room->GetRoomInfo<TableInfo>().tag, tag);
    EXPECT_EQ(lobby->IterationSelector(), nullptr);

    const std::shared_ptr<PlexodGame> game = Await(room->OnConnectedToGame(), "the game", {&peer});
    ASSERT_TRUE(game);
    EXPECT_EQ(peer.asked, 1);
    EXPECT_FALSE(game->Id.empty());
    EXPECT_FALSE(room->IsActive());
    EXPECT_FALSE(room->IsAwaitingGame());
    // The game is declared to the room, which the beginner has left; the game is known from now on.
    EXPECT_EQ(peer.Read("lobby/rooms/" + wanted + "/gI"), JsonValue(game->Id));
    EXPECT_EQ(peer.Read("lobby/rooms/" + wanted + "/wP").Dump(), JsonValue::MakeObject({{peer.Uid(), true}}).Dump());
    bool instant = false;
    room->OnConnectedToGame().Then([&](const std::shared_ptr<PlexodGame>& known) { instant = known == game; });
    EXPECT_TRUE(instant);
    game->Leave();
}

TEST_F(DatabaseRooms, AMemberThatDoesNotConfirmInTimeIsRemovedAndTheRoomWaitsOnButTheMakerStays) {
    // A room of three: its maker answers, a second member keeps silent, and the game fills it.
    Peer maker;
    Peer silent;
    const std::string tag = NewTag();
    const std::string id = maker.MakeRoom(100, tag, 3);
    maker.Answer(id);
    silent.Write("lobby/rooms/" + id + "/wP/" + silent.Uid(), JsonValue(true));
    const std::shared_ptr<Room> room =
        Await(lobby->JoinRoom<TableInfo>(RankAndTag(tag)), "the join", {&maker, &silent});
    ASSERT_TRUE(room);
    Until([&] { return room->IsConfirming(); }, "the confirmation", {&maker, &silent});
    Until([&] { return !room->IsConfirming(); }, "the confirmation's time-out", {&maker, &silent}, 6);
    Until([&] { return room->waitingPlayers.size() == 2; }, "the silent member's removal", {&maker, &silent});
    EXPECT_TRUE(room->waitingPlayers.contains(uid));
    EXPECT_TRUE(room->waitingPlayers.contains(maker.Uid()));
    EXPECT_TRUE(room->IsActive());
    EXPECT_TRUE(room->IsAwaitingGame());
    EXPECT_EQ(maker.Read("lobby/rooms/" + id + "/gI"), JsonValue(""));
    room->Leave();
    Until([&] { return maker.Read("lobby/rooms/" + id + "/wP/" + uid).IsNull(); }, "the game's leave", {&maker});

    // In a room of two whose maker keeps silent, the one who filled it cannot put the maker out.
    const std::string other = NewTag();
    const std::string second = silent.MakeRoom(100, other);
    const std::shared_ptr<Room> joined = Await(lobby->JoinRoom<TableInfo>(RankAndTag(other)), "the join", {&silent});
    ASSERT_TRUE(joined);
    Until([&] { return joined->IsConfirming(); }, "the confirmation", {&silent});
    Until([&] { return !joined->IsConfirming(); }, "the confirmation's time-out", {&silent}, 6);
    RunSeconds(0.5F);
    const JsonValue flags = silent.Read("lobby/rooms/" + second + "/wP");
    EXPECT_EQ(flags.AsObject().size(), 2U);
    ASSERT_TRUE(flags.Find(silent.Uid()));
    EXPECT_EQ(*flags.Find(silent.Uid()), JsonValue(false)) << flags.Dump();
    joined->Leave();

    // The last one to leave takes the record and its index with it.
    Until([&] { return maker.Read("lobby/rooms/" + id + "/wP/" + maker.Uid()) == JsonValue(true); }, "the answer",
          {&maker});
    maker.Write("lobby/rooms/" + id + "/wP/" + maker.Uid(), JsonValue());
    maker.Write("lobby/rooms/" + id, JsonValue());
    maker.Write("lobby/roomInfo/t/" + id, JsonValue());
    EXPECT_TRUE(maker.Read("lobby/rooms/" + id).IsNull());
}

TEST_F(DatabaseRooms, AStartedRoomFollowsItsMembersAndGoesWithTheLastOnesLink) {
    TableInfo info;
    info.rank = 50;
    info.tag = NewTag();
    const std::shared_ptr<Room> room = Await(lobby->StartRoom<TableInfo>(2, info), "the start");
    ASSERT_TRUE(room);
    EXPECT_EQ(Lobby::RunningRoom(), room);
    Counting counting;
    room->AddWaitingPlayerAddedListener(&counting);
    room->AddWaitingPlayerRemovedListener(&counting);
    room->AddWaitingPlayerAddedListener(&counting);

    auto peer = std::make_unique<Peer>();
    const std::string path = "lobby/rooms/" + room->Id;
    const JsonValue stored = peer->Read(path);
    EXPECT_EQ(stored.Find("wP")->Dump(), JsonValue::MakeObject({{uid, true}}).Dump());
    EXPECT_EQ(stored.Find("lt")->AsInt(), 2);
    EXPECT_EQ(stored.Find("rI")->Dump(), info.Serialize().Dump());
    EXPECT_EQ(peer->Read("lobby/roomInfo/r/" + room->Id), JsonValue(50));
    EXPECT_EQ(peer->Read("lobby/roomInfo/t/" + room->Id), JsonValue(info.tag));
    Until([&] { return peer->Read(path + "/tE").AsInt() > 0; }, "the expiry", {peer.get()});
    EXPECT_EQ(peer->Read(path + "/tE").AsInt() - peer->Read(path + "/tC").AsInt(), 300'000);
    EXPECT_TRUE(room->IsSelfDestructEngaged());

    // A second player joins, and its entry goes with its link; a third finds the room full.
    Engine::DatabaseResult registered =
        peer->client.Call([&](auto done) { peer->client.link.OnDisconnectRemove(path + "/wP/" + peer->Uid(), done); });
    EXPECT_FALSE(registered.Faulted());
    peer->Write(path + "/wP/" + peer->Uid(), JsonValue(true));
    Until([&] { return room->waitingPlayers.size() == 2; }, "the join", {peer.get()});
    EXPECT_EQ(counting.added, 1);
    EXPECT_FALSE(room->IsSelfDestructEngaged());
    Peer third;
    const Engine::DatabaseResult full = third.client.Call(
        [&](auto done) { third.client.link.Set(path + "/wP/" + third.Uid(), JsonValue(true), done); });
    EXPECT_TRUE(full.Faulted());

    peer.reset();
    Until([&] { return room->waitingPlayers.size() == 1; }, "the dropped member's removal");
    EXPECT_EQ(counting.removed, 1);
    EXPECT_TRUE(room->IsSelfDestructEngaged());
    EXPECT_TRUE(room->IsActive());

    // The game's own link goes: the room and its index go with it. A read answered first shows that the removals it
    // registered on the change before it have reached the server, since the link keeps the order of its requests.
    Await(DatabaseExtensions::Get({.path = path, .query = std::nullopt}), "a read after the registrations");
    DatabaseExtensions::Database().GoOffline();
    // The link's removals are kept one after the other, and each shows once kept.
    Until(
        [&] {
            return third.Read(path).IsNull() && third.Read("lobby/roomInfo/r/" + room->Id).IsNull() &&
                   third.Read("lobby/roomInfo/t/" + room->Id).IsNull();
        },
        "the self destruct", {&third});
}

TEST_F(DatabaseRooms, AMemberAnswersTheFillersConfirmationAndJoinsTheGameItDeclares) {
    const std::shared_ptr<Room> room = Await(lobby->StartRoom(2), "the start");
    ASSERT_TRUE(room);
    int processing = 0;
    lobby->AddRoomProcessingBegun([&] { ++processing; });
    Peer peer;
    const std::string path = "lobby/rooms/" + room->Id;

    // The peer fills the room and asks both to confirm; the game answers for itself.
    peer.Write(path + "/wP/" + peer.Uid(), JsonValue(true));
    peer.Write(path + "/wP", JsonValue::MakeObject({{uid, false}, {peer.Uid(), true}}));
    Until([&] { return peer.Read(path + "/wP/" + uid) == JsonValue(true); }, "the confirmation", {&peer});
    EXPECT_TRUE(room->IsActive());

    // The peer makes the game's room on the room service, as the same player, and declares it; the game leaves the
    // lobby's room for it.
    Net::RealtimeLink realtime("ws://127.0.0.1:" + std::to_string(ServerPort()) + "/realtime/v1",
                               [token = peer.client.token] { return token; },
                               {.build = std::string(Engine::Version())});
    const auto serviced = [&](const std::function<bool()>& done) {
        return [&realtime, done] {
            realtime.Service();
            return done();
        };
    };
    ASSERT_TRUE(realtime.Connect({.appId = PlexoManager::RealtimeAppId(), .appVersion = "1.0", .region = "eu"}));
    Until(serviced([&] { return realtime.State() == Engine::RealtimeState::Connected; }), "the peer's connection");
    const std::string gameId = "Game" + NewTag();
    ASSERT_TRUE(realtime.CreateRoom({.name = "",
                                     .maxPlayers = 2,
                                     .publishUserId = true,
                                     .props = JsonValue::MakeObject({{"Id", gameId}}),
                                     .lobbyProps = {}},
                                    JsonValue::MakeObject({{"PlayerInfo", JsonValue::MakeObject()}})));
    Until(serviced([&] { return realtime.State() == Engine::RealtimeState::Joined; }), "the peer's game room");
    peer.Write(path + "/gI", JsonValue(gameId));

    std::shared_ptr<PlexodGame> game;
    room->OnConnectedToGame().Then([&](const std::shared_ptr<PlexodGame>& joined) { game = joined; });
    Until(serviced([&] { return game != nullptr; }), "the declared game", {&peer});
    EXPECT_EQ(processing, 1);
    EXPECT_EQ(room->gameId, gameId);
    EXPECT_EQ(game->Id, gameId);
    EXPECT_EQ(game->PlayerCount, 2);
    EXPECT_EQ(game->PlayerIds().size(), 2U);
    EXPECT_FALSE(room->IsActive());
    // The member has left the lobby's room, which goes with the last one.
    Until([&] { return peer.Read(path + "/wP/" + uid).IsNull(); }, "the member's leave", {&peer});
    game->Leave();
}

TEST_F(DatabaseRooms, FollowsTheWaitingPlayersBySetEngagingSelfDestructAloneAndEndingWhenNobodyWaits) {
    auto room = std::make_shared<Room>();
    room->Id = Lobby::GenerateRoomName();
    room->limit = 2;
    Counting counting;
    room->AddWaitingPlayerAddedListener(&counting);
    room->AddWaitingPlayerRemovedListener(&counting);
    struct Step {
        const char* set;
        int added;
        int removed;
        bool engaged;
        bool active;
    };
    const Step steps[] = {
        {R"({"a":true})", 1, 0, false, true},
        {R"({"a":true,"b":true})", 2, 0, false, true},
        // A swap of one player for another is neither an arrival nor a departure.
        {R"({"a":true,"c":true})", 2, 0, false, true},
        {R"({"c":true})", 2, 1, true, true},
        {R"({"c":true,"d":false})", 3, 1, false, true},
        // What is no set counts as nobody, and the room ends; after that, changes are not heard.
        {R"("gone")", 3, 3, false, false},
        {R"({"e":true})", 3, 3, false, false},
    };
    for (const Step& step : steps) {
        Engine::DatabaseSnapshot snapshot;
        snapshot.value = JsonValue::Parse(step.set);
        room->OnWaitingPlayersValueChanged(snapshot);
        EXPECT_EQ(counting.added, step.added) << step.set;
        EXPECT_EQ(counting.removed, step.removed) << step.set;
        EXPECT_EQ(room->IsSelfDestructEngaged(), step.engaged) << step.set;
        EXPECT_EQ(room->IsActive(), step.active) << step.set;
    }
    EXPECT_TRUE(room->waitingPlayers.empty());
}

TEST_F(DatabaseRooms, ASearchThatFindsNothingTriesEachSelectorAndFailsOrIsAborted) {
    auto first = RoomInfoSelector::TextInfo("tag");
    first->Is(NewTag()).Try(3, 0.2F);
    auto second = RoomInfoSelector::TextInfo("tag");
    second->Is(NewTag()).Try(1, 0);
    first->ThenTry(0.3F, second);
    EXPECT_EQ(JoinFailure(lobby->JoinRoom<TableInfo>(first)), Fail::RoomNotFound);
    EXPECT_EQ(lobby->IterationSelector(), nullptr);
    EXPECT_EQ(lobby->IterationAttempts(), 0);

    auto waiting = RoomInfoSelector::TextInfo("tag");
    waiting->Is(NewTag()).Try(5, 0.5F);
    const Lobby::RoomPromise aborted = lobby->JoinRoom<TableInfo>(waiting);
    lobby->AbortJoinRoom();
    EXPECT_EQ(JoinFailure(aborted), Fail::JoinRoomAborted);
    EXPECT_THROW(lobby->JoinRoomById(""), std::invalid_argument);
}
