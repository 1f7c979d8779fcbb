#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "RoomClient.h"
#include "server/realtime/LobbyFilter.h"
#include "wire/Realtime.h"

using Engine::JsonValue;
using namespace std::chrono_literals;

namespace {

JsonValue Raise(int code, JsonValue content) {
    return JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", code}, {"content", std::move(content)}});
}

JsonValue Leave() {
    return JsonValue::MakeObject({{"op", "leave"}});
}

/// The two players of a full duel room, found by the same filter.
struct Duel {
    explicit Duel(const TestServer& server) : first(server), second(server) {
        first.Search("C0 BETWEEN 0 AND 10000", 100);
        first.Expect("createdRoom");
        first.Expect("joinedRoom");
        second.Search("C0 BETWEEN 0 AND 10000", 100);
        joined = second.Expect("joinedRoom");
        first.Expect("playerEntered");
    }

    RoomClient first;
    RoomClient second;
    JsonValue joined;
};

int CodeIn(const JsonValue& message) {
    const JsonValue* code = message.Find("code");
    return code ? static_cast<int>(code->AsInt()) : -1;
}

}  // namespace

TEST(LobbyFilter, MatchesTheRoomsThatItsFirstMatchingAlternativeDescribes) {
    const JsonValue props = JsonValue::MakeObject({{"C0", 100}, {"C1", 2.5}, {"C2", "it's"}, {"C3", 7}});
    const std::vector<std::string> shown = {"C0", "C1", "C2"};
    struct Case {
        std::string filter;
        std::vector<bool> alternatives;
    };
    const std::vector<Case> cases = {
        {"C0 BETWEEN 90 AND 110", {true}},
        {"C0 BETWEEN 100 AND 100", {true}},
        {"C0 BETWEEN 101 AND 110;C0 BETWEEN 50 AND 150", {false, true}},
        {"C0 > 99 AND C1 < 2.6", {true}},
        {"C0 > 100", {false}},
        {"C0 < 100", {false}},
        {"C0 = 100", {true}},
        {"C0 = 1e2", {true}},
        {"C1 = 2.5", {true}},
        {"C0 > -5", {true}},
        {"C2 = 'it''s'", {true}},
        {"C2 = 'its'", {false}},
        // Text against a number, and a number against a text, are false.
        {"C0 = '100'", {false}},
        {"C2 > 1", {false}},
        // A column that the room does not show, or does not have.
        {"C3 = 7", {false}},
        {"C9 > 0", {false}},
        {"  C0   =   100  ;  C1 > 0  ", {true, true}},
    };
    for (const Case& test : cases) {
        const Server::LobbyFilter filter = Server::LobbyFilter::Parse(test.filter);
        ASSERT_EQ(filter.alternatives.size(), test.alternatives.size()) << test.filter;
        for (std::size_t i = 0; i < test.alternatives.size(); ++i) {
            EXPECT_EQ(Server::LobbyFilter::Matches(filter.alternatives[i], props, shown), test.alternatives[i])
                << test.filter << " alternative " << i;
        }
    }
    EXPECT_TRUE(Server::LobbyFilter::Parse("").Empty());
    EXPECT_TRUE(Server::LobbyFilter::Parse("   ").Empty());
}

TEST(LobbyFilter, RefusesAnythingButItsOwnClauses) {
    std::string sixteen = "C0 > 1";
    for (int i = 1; i < 16; ++i)
        sixteen += " AND C0 > 1";
    EXPECT_NO_THROW(Server::LobbyFilter::Parse(sixteen));
    const std::vector<std::string> refused = {
        "C0 > 1 AND ",
        "C0 = 'x'; DROP",
        "C0 = 'x'; DROP TABLE rooms",
        "C10 > 1",
        "C > 1",
        "c0 > 1",
        "D0 > 1",
        "C0 >= 1",
        "C0 != 1",
        "C0 > 1 OR C1 > 1",
        "C0 > 1;",
        ";C0 > 1",
        "C0 > 1 and C1 > 1",
        "C0 = 'open",
        "C0 > 'x'",
        "C0 BETWEEN 1",
        "C0 BETWEEN 1 AND",
        "C0 BETWEEN 'a' AND 'b'",
        "C0 > 1.",
        "C0 > 1e",
        "C0 > 1e999",
        "C0 > 0x10",
        "C0 > 1 -- note",
        "C0 > 1 /* */",
        "(C0 > 1)",
        "C0 > 1 AND C1",
        std::string(2048, ' '),
        "C0 > 1;C0 > 1;C0 > 1;C0 > 1;C0 > 1;C0 > 1;C0 > 1;C0 > 1;C0 > 1",
        sixteen + " AND C0 > 1",
        std::string("C0 = 'a\x01'"),
    };
    for (const std::string& filter : refused)
        EXPECT_THROW(Server::LobbyFilter::Parse(filter), Server::FilterError) << filter;
}

TEST(RoomService, RefusesALinkWithoutALogin) {
    const TestServer server;
    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws(io);
    boost::beast::get_lowest_layer(ws).connect(
        boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.Port()));
    boost::beast::websocket::response_type response;
    boost::beast::error_code error;
    ws.handshake(response, "127.0.0.1", "/realtime/v1", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(response.result_int(), 401);
}

TEST(RoomService, DisconnectsAGameOfAnotherIdVersionOrRegion) {
    const TestServer server;
    for (const auto& [appId, version, region] :
         {std::tuple{"other-game", "1.0", "eu"}, std::tuple{"ulvaro-duels", "2.0", "eu"},
          std::tuple{"ulvaro-duels", "1.0", "us"}}) {
        RoomClient client(server, false);
        client.Send(
            JsonValue::MakeObject({{"op", "connect"}, {"appId", appId}, {"appVersion", version}, {"region", region}}));
        EXPECT_FALSE(client.Expect("disconnected").Find("cause")->AsText().empty());
        EXPECT_TRUE(client.ClosedWithin(2s));
    }
    RoomClient early(server, false);
    early.Search("", 1);
    EXPECT_EQ(CodeIn(early.Expect("error")), Wire::Realtime::Code::kNotConnected);
}

TEST(RoomService, RefusesABadFilterWithAClearErrorAndMakesNoRoom) {
    const TestServer server;
    RoomClient client(server);
    for (const std::string& filter :
         std::vector<std::string>{"C0 > 1 AND ", "C0 = 'x'; DROP", "C11 = 3", std::string(2048, 'C')}) {
        client.Search(filter, 100);
        const JsonValue failed = client.Next().value_or(JsonValue());
        if (filter.size() > 1024) {
            // Longer than a filter may be: the message itself does not read.
            EXPECT_EQ(KindOf(failed), "error") << failed.Dump();
            continue;
        }
        EXPECT_EQ(KindOf(failed), "joinRandomFailed") << failed.Dump();
        EXPECT_EQ(CodeIn(failed), Wire::Realtime::Code::kInvalidFilter);
        EXPECT_NE(failed.Find("message")->AsText().find("does not read"), std::string::npos);
    }
    // Nothing was made: a search that matches any room makes its own.
    RoomClient other(server);
    other.Search("", 100);
    other.Expect("createdRoom");
}

TEST(RoomService, CreatesThenJoinsAndTheNextSearcherJoinsAlone) {
    const TestServer server;
    RoomClient first(server);
    RoomClient second(server);
    first.Search("C0 BETWEEN 90 AND 110", 100);
    first.Expect("createdRoom");
    const JsonValue created = first.Expect("joinedRoom");
    EXPECT_EQ(created.Find("actor")->AsInt(), 1);
    EXPECT_EQ(created.Find("room")->Find("props")->Find("C0")->AsInt(), 100);

    second.Search("C0 BETWEEN 200 AND 300;C0 BETWEEN 50 AND 150", 120);
    const JsonValue joined = second.Expect("joinedRoom");
    EXPECT_EQ(joined.Find("actor")->AsInt(), 2);
    EXPECT_EQ(joined.Find("room")->Find("name")->AsText(), created.Find("room")->Find("name")->AsText());
    const JsonValue& players = *joined.Find("room")->Find("players");
    ASSERT_EQ(players.AsArray().size(), 2u);
    EXPECT_EQ(players.AsArray()[0].Find("userId")->AsText(), first.UserId());
    EXPECT_EQ(first.Expect("playerEntered").Find("player")->Find("userId")->AsText(), second.UserId());
}

TEST(RoomService, JoinsTheOldestMatchingRoomAndOnlyWithinOneBuild) {
    const TestServer server;
    RoomClient older(server);
    RoomClient newer(server);
    RoomClient otherBuild(server, true, RoomClient::TestBuild() + "-other");
    for (RoomClient* client : {&otherBuild, &older, &newer}) {
        // A filter that finds nothing, so that each makes a room of its own with "C0" = 1.
        client->Search("C0 = 99", 1);
        client->Expect("createdRoom");
        client->Expect("joinedRoom");
    }
    RoomClient searcher(server);
    searcher.Search("C0 = 1", 1);
    searcher.Expect("joinedRoom");
    older.Expect("playerEntered");
    EXPECT_FALSE(newer.Next(200ms));
}

TEST(RoomService, NeverOffersARoomOnceFullAndRemovesAnEmptyOne) {
    const TestServer server;
    Duel duel(server);
    duel.second.Send(Leave());
    duel.second.Expect("leftRoom");
    duel.first.Expect("playerLeft");
    // One seat is free again, but the room was full once: a newcomer makes a room of its own.
    RoomClient third(server);
    third.Search("C0 BETWEEN 0 AND 10000", 100);
    third.Expect("createdRoom");
    third.Expect("joinedRoom");
    third.Send(Leave());
    third.Expect("leftRoom");
    // That room was left empty and is gone, so the next searcher makes another.
    RoomClient fourth(server);
    fourth.Search("C0 BETWEEN 0 AND 10000", 100);
    fourth.Expect("createdRoom");
}

TEST(RoomService, HandlesALeaveAndASearchRightAfterItInOrder) {
    const TestServer server;
    RoomClient waiting(server);
    waiting.Search("C0 = 5", 5, 3);
    waiting.Expect("createdRoom");
    waiting.Expect("joinedRoom");
    RoomClient hasty(server);
    hasty.Search("C0 = 5", 5);
    hasty.Expect("joinedRoom");
    // Left and searching again at once: the room it left is not offered back, though it has a seat free.
    hasty.Send(Leave());
    hasty.Search("C0 = 5", 5);
    hasty.Expect("leftRoom");
    hasty.Expect("createdRoom");
    hasty.Expect("joinedRoom");
}

TEST(RoomService, RelaysEventsInOrderToTheOthersOnlyStampedWithTheSender) {
    const TestServer server;
    Duel duel(server);
    constexpr int kEvents = 90;
    for (int i = 0; i < kEvents; ++i) {
        // Of a code that no duel uses, so that the referee lets them all by.
        JsonValue raise = Raise(1, JsonValue::MakeObject({{"n", i}}));
        // A sender that names itself is not believed.
        raise.Set("sender", 7);
        duel.first.Send(raise);
    }
    for (int i = 0; i < kEvents; ++i) {
        const JsonValue event = duel.second.Expect("event");
        ASSERT_EQ(event.Find("content")->Find("n")->AsInt(), i);
        EXPECT_EQ(event.Find("sender")->AsInt(), 1);
        EXPECT_EQ(event.Find("code")->AsInt(), 1);
    }
    duel.second.Send(Raise(11, "Populate"));
    const JsonValue back = duel.first.Expect("event");
    EXPECT_EQ(back.Find("sender")->AsInt(), 2);
    EXPECT_EQ(back.Find("content")->AsText(), "Populate");
    EXPECT_FALSE(duel.first.Next(200ms)) << "an event came back to its sender";
}

TEST(RoomService, TellsTheOthersOfADropByCloseAndBySilence) {
    const TestServer server;
    {
        Duel duel(server);
        duel.second.Close();
        EXPECT_EQ(duel.first.Expect("playerLeft").Find("actor")->AsInt(), 2);
    }
    {
        Duel duel(server);
        // The second reads nothing from now on, so answers no ping: the fixture's server drops it after a second.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(duel.first.Expect("playerLeft", 4s).Find("actor")->AsInt(), 2);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
    }
}

TEST(RoomService, KeepsItsLimits) {
    const TestServer server;
    RoomClient client(server);
    client.Search("", 1, 9);
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kInvalidRequest);
    client.Send(JsonValue::MakeObject(
        {{"op", "setPlayerProps"}, {"props", JsonValue::MakeObject({{"big", std::string(9000, 'x')}})}}));
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kInvalidRequest);
    client.Send(Raise(200, 1));
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kInvalidRequest);
    client.Send(Raise(10, 1));
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kNotInRoom);
    client.SendText("{\"op\":\"nothing\"}");
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kInvalidRequest);
    client.SendText("not json");
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kInvalidRequest);
    client.Search("", 1);
    client.Expect("createdRoom");
    client.Expect("joinedRoom");
    client.Search("", 1);
    EXPECT_EQ(CodeIn(client.Expect("error")), Wire::Realtime::Code::kAlreadyInRoom);

    RoomClient large(server);
    large.SendText(std::string(std::size_t{70} * 1024, ' '));
    EXPECT_TRUE(large.ClosedWithin(2s));
}

TEST(RoomService, RefusesAFloodOfEventsAndCutsOffOneThatKeepsOn) {
    const TestServer server;
    Duel duel(server);
    for (int i = 0; i < 400; ++i)
        duel.first.Send(Raise(1, i));
    int relayed = 0;
    while (const auto event = duel.second.Next(300ms)) {
        if (KindOf(*event) == "event")
            ++relayed;
        if (KindOf(*event) == "playerLeft")
            break;
    }
    // A burst of a hundred passes, and a few more as the bucket refills; the rest are refused, and after a hundred
    // refusals the sender is cut off.
    EXPECT_GE(relayed, 100);
    EXPECT_LT(relayed, 150);
    EXPECT_TRUE(duel.first.ClosedWithin(2s));
}

namespace {

JsonValue CreateById(const std::string& gameId, const std::string& playerInfo) {
    return JsonValue::MakeObject({{"op", "createRoom"},
                                  {"maxPlayers", 2},
                                  {"props", JsonValue::MakeObject({{"Id", gameId}})},
                                  {"playerProps", JsonValue::MakeObject({{"PlayerInfo", playerInfo}})}});
}

JsonValue JoinById(JsonValue expected) {
    return JsonValue::MakeObject({{"op", "joinRandom"}, {"expectedProps", std::move(expected)}});
}

/// The player of a login on the database, signed in with a device of its own.
struct DatabasePlayer {
    DatabasePlayer(const TestServer& server, const std::string& token) : link(server.Port(), token, "/database/v1") {
        uid = Call(JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}))
                  .Find("uid")
                  ->AsText();
    }
    /// The answer to the request, past the listeners' news.
    JsonValue Call(JsonValue request) {
        request.Set("id", ++nextId);
        link.Send(request);
        while (const std::optional<JsonValue> message = link.Next()) {
            if (const JsonValue* id = message->Find("id"); id && id->AsInt() == nextId)
                return *message;
        }
        return {};
    }
    JsonValue Set(const std::string& path, JsonValue value) {
        return Call(JsonValue::MakeObject({{"op", "set"}, {"path", path}, {"value", std::move(value)}}));
    }

    RoomClient link;
    std::string uid;
    std::int64_t nextId = 0;
};

}  // namespace

TEST(RoomService, LetsOnlyTheNamedIdAndTheInvitedIntoAGameMadeById) {
    const TestServer server;
    const std::string id = "Game-" + NewDeviceId();
    const std::string login = server.NewPlayer();
    RoomClient host(server, RoomClient::As{login});
    host.Send(CreateById(id, "host"));
    host.Expect("createdRoom");
    host.Expect("joinedRoom");
    // The same id twice from one player is one game too many.
    RoomClient again(server, RoomClient::As{login});
    again.Send(CreateById(id, "again"));
    EXPECT_EQ(CodeIn(again.Expect("createRoomFailed")), Wire::Realtime::Code::kGameIdAlreadyExists);

    // A stranger that names no id, or another, finds no game made by id.
    RoomClient stranger(server);
    for (const JsonValue& expected :
         {JsonValue::MakeObject(), JsonValue::MakeObject({{"Id", "no"}}), JsonValue::MakeObject({{"Id", JsonValue()}}),
          JsonValue::MakeObject({{"maxPlayers", 2}})}) {
        stranger.Send(JoinById(expected));
        EXPECT_EQ(CodeIn(stranger.Expect("joinRandomFailed")), Wire::Realtime::Code::kNoMatchFound) << expected.Dump();
    }
    EXPECT_FALSE(host.Next(100ms)) << "nobody entered";
    RoomClient guest(server);
    guest.Send(JoinById(JsonValue::MakeObject({{"Id", id}})));
    const JsonValue joined = guest.Expect("joinedRoom");
    EXPECT_EQ(joined.Find("room")->Find("players")->AsArray()[0].Find("props")->Find("PlayerInfo")->AsText(), "host");
    // From another player, the same id is another game.
    RoomClient other(server);
    other.Send(CreateById(id, "other"));
    other.Expect("createdRoom");
}

TEST(RoomService, GivesASquatterOfAGameIdOrARoomNameNothingOfTheInvitedPlayers) {
    const TestServer server;
    const std::string makerLogin = server.NewPlayer();
    const std::string joinerLogin = server.NewPlayer();
    // A squatter made a room of the game's id first, and took the name that the host's search asks for.
    const std::string gameId = "Game" + NewDeviceId();
    RoomClient squatter(server);
    squatter.Send(CreateById(gameId, "squatter"));
    squatter.Expect("createdRoom");
    squatter.Expect("joinedRoom");
    RoomClient squatterOfNames(server);
    const JsonValue named = JsonValue::MakeObject({{"maxPlayers", 2},
                                                   {"name", "RoomTaken" + NewDeviceId().substr(0, 8)},
                                                   {"props", JsonValue::MakeObject({{"C0", 7}})},
                                                   {"lobbyProps", JsonValue::MakeArray({"C0"})}});
    const auto search = [&](RoomClient& client) {
        client.Send(JsonValue::MakeObject({{"op", "joinRandomOrCreate"},
                                           {"lobby", JsonValue::MakeObject({{"name", "duelGames"}, {"type", "sql"}})},
                                           {"filter", "C0 = 8"},
                                           {"create", named}}));
        client.Expect("createdRoom");
        return client.Expect("joinedRoom").Find("room")->Find("name")->AsText();
    };
    const std::string taken = search(squatterOfNames);
    EXPECT_EQ(taken, named.Find("name")->AsText());

    // Two players meet in the lobby of the database: the maker waits, the joiner fills the room and asks it to
    // confirm, then leaves it to make the game, which it declares. They meet just before, so that no link of theirs
    // stands silent long enough for the server to cut it.
    DatabasePlayer maker(server, makerLogin);
    DatabasePlayer joiner(server, joinerLogin);
    const std::string lobbyRoom = "lobby/rooms/Room" + NewDeviceId().substr(0, 10);
    ASSERT_EQ(
        KindOf(maker.Set(lobbyRoom,
                         JsonValue::MakeObject(
                             {{"gI", ""}, {"s", 0}, {"lt", 2}, {"wP", JsonValue::MakeObject({{maker.uid, true}})}}))),
        "ok");
    ASSERT_EQ(KindOf(joiner.Set(lobbyRoom + "/wP/" + joiner.uid, true)), "ok");
    ASSERT_EQ(KindOf(joiner.Set(lobbyRoom + "/wP", JsonValue::MakeObject({{maker.uid, false}, {joiner.uid, false}}))),
              "ok");
    ASSERT_EQ(KindOf(maker.Set(lobbyRoom + "/wP/" + maker.uid, true)), "ok");
    ASSERT_EQ(KindOf(joiner.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", lobbyRoom + "/wP/" + joiner.uid}}))),
              "ok");

    // The host makes its game all the same, under a name of its own, and declares it.
    RoomClient host(server, RoomClient::As{joinerLogin});
    host.Send(CreateById(gameId, "host"));
    host.Expect("createdRoom");
    EXPECT_EQ(host.Expect("joinedRoom").Find("room")->Find("players")->AsArray().size(), 1U);
    ASSERT_EQ(KindOf(joiner.Set(lobbyRoom + "/gI", gameId)), "ok");
    RoomClient searcher(server);
    const std::string own = search(searcher);
    EXPECT_NE(own, taken);
    EXPECT_FALSE(squatterOfNames.Next(100ms)) << "the searcher is not in the squatter's room";

    // A stranger that read the declaration is not let in; the invited player joins the host's game, not the squatter's.
    RoomClient stranger(server);
    stranger.Send(JoinById(JsonValue::MakeObject({{"Id", gameId}})));
    EXPECT_EQ(CodeIn(stranger.Expect("joinRandomFailed")), Wire::Realtime::Code::kNoMatchFound);
    RoomClient guest(server, RoomClient::As{makerLogin});
    guest.Send(JoinById(JsonValue::MakeObject({{"Id", gameId}})));
    const JsonValue joined = guest.Expect("joinedRoom");
    const JsonValue& players = *joined.Find("room")->Find("players");
    ASSERT_EQ(players.AsArray().size(), 2U);
    EXPECT_EQ(players.AsArray()[0].Find("props")->Find("PlayerInfo")->AsText(), "host");
    EXPECT_EQ(host.Expect("playerEntered").Find("player")->Find("actor")->AsInt(), joined.Find("actor")->AsInt());
    EXPECT_FALSE(squatter.Next(100ms)) << "nobody came to the squatter";
}
