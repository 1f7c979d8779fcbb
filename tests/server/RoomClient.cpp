/*
 * Gives a test a blocking view of a WebSocket link. Each constructor goes through Open, for the
 * TCP connection and the handshake, and those for a game player may then call Connect to name the
 * game. Writes block, while reads run asynchronously on the client's own io_context for a bounded
 * time, so a message that never comes ends in a time-out. Both readers share one buffer and end an
 * overdue read in CutTheRead, after which the link is not to be read again.
 */
#include "RoomClient.h"

#include <gtest/gtest.h>

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Engine::JsonValue;
using tcp = boost::asio::ip::tcp;

std::string RoomClient::TestBuild() {
    // Made once per process: clients of one run share the build and can meet in a room, which a
    // fresh value for each call would prevent.
    static const std::string build = "test-" + NewDeviceId().substr(0, 16);
    return build;
}

std::string KindOf(const JsonValue& message) {
    const JsonValue* ev = message.Find("ev");
    return ev && ev->IsText() ? ev->AsText() : "";
}

RoomClient::RoomClient(const TestServer& server, bool connect, std::string build)
    : ws(io), build(std::move(build)), token(server.NewPlayer(&playerId)) {
    Open(server.Port(), token, "/realtime/v1");
    if (connect)
        Connect();
}

// No player is made here, so PlayerId() stays empty.
RoomClient::RoomClient(const TestServer& server, const As& player, std::string build)
    : ws(io), build(std::move(build)), token(player.token) {
    Open(server.Port(), player.token, "/realtime/v1");
    Connect();
}

RoomClient::RoomClient(unsigned short port, const As& player, std::string build)
    : ws(io), build(std::move(build)), token(player.token) {
    Open(port, player.token, "/realtime/v1");
    Connect();
}

RoomClient::RoomClient(unsigned short port, const std::string& token, const std::string& path) : ws(io) {
    Open(port, token, path);
}

RoomClient::RoomClient(unsigned short port, const std::string& token, const std::string& path,
                       const std::string& source)
    : ws(io) {
    Open(port, token, path, source);
}

void RoomClient::Open(unsigned short port, const std::string& token, const std::string& path,
                      const std::string& source) {
    if (!source.empty()) {
        auto& socket = beast::get_lowest_layer(ws).socket();
        socket.open(tcp::v4());
        // Port 0 lets the system choose a free local port; the socket must be open before it is
        // bound.
        socket.bind(tcp::endpoint(boost::asio::ip::make_address(source), 0));
    }
    beast::get_lowest_layer(ws).connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    // Set before the handshake, whose upgrade request it changes. The token is captured by copy
    // because the stream keeps the decorator after this call returns.
    ws.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
        request.set(beast::http::field::authorization, "Bearer " + token);
    }));
    ws.handshake("127.0.0.1", path);
}

void RoomClient::Connect() {
    Send(JsonValue::MakeObject(
        {{"op", "connect"}, {"appId", "ulvaro-duels"}, {"appVersion", "1.0"}, {"region", "eu"}, {"build", build}}));
    // Read here so that the first message a test sees is the answer to its own request.
    const JsonValue connected = Expect("connected");
    if (const JsonValue* id = connected.Find("userId"))
        userId = id->AsText();
}

void RoomClient::SendText(const std::string& text) {
    ws.text(true);
    ws.write(boost::asio::buffer(text));
}

std::optional<JsonValue> RoomClient::Next(std::chrono::milliseconds wait) {
    std::optional<JsonValue> message;
    bool done = false;
    // The handler writes to locals by reference, so this method must not return while the read is
    // pending.
    ws.async_read(buffer, [&](beast::error_code error, std::size_t) {
        done = true;
        // A failed read leaves the message empty, so a closed link gives the same result as a
        // time-out, only sooner.
        if (error)
            return;
        message = JsonValue::Parse(beast::buffers_to_string(buffer.data()));
        // Without this the next message would be appended to this one.
        buffer.consume(buffer.size());
    });
    // A context that ran out of work stays stopped, and run_for would return at once without this.
    io.restart();
    io.run_for(wait);
    if (!done) {
        // The read is cut short mid-way; the link is of no further use to this client.
        CutTheRead();
        return std::nullopt;
    }
    return message;
}

void RoomClient::CutTheRead() {
    // Cancelled, the link stays open to the server, as a player's would that was only silent; tests count on the
    // server keeping its player. What the stream still does after that (a closing handshake's wait for its end, say)
    // gets a while to end, and then the socket is closed under it, so that the test never waits on it for ever.
    beast::get_lowest_layer(ws).cancel();
    io.restart();
    io.run_for(std::chrono::seconds(1));
    // Not stopped means that work is still pending; closing the socket makes it fail, so the
    // unbounded run below can end.
    if (!io.stopped()) {
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
        io.restart();
        io.run();
    }
}

JsonValue RoomClient::Expect(std::string_view ev, std::chrono::milliseconds wait) {
    const std::optional<JsonValue> message = Next(wait);
    if (!message) {
        ADD_FAILURE() << "No " << ev << " came";
        return {};
    }
    // Another kind fails the test without stopping it, and the message is still returned.
    EXPECT_EQ(KindOf(*message), ev) << message->Dump();
    return *message;
}

bool RoomClient::ClosedWithin(std::chrono::milliseconds wait) {
    // One deadline for all reads: with a wait of 2 s, a message after 0.5 s leaves 1.5 s for the
    // next.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        bool closed = false;
        bool done = false;
        ws.async_read(buffer, [&](beast::error_code error, std::size_t) {
            done = true;
            closed = static_cast<bool>(error);
            buffer.consume(buffer.size());
        });
        io.restart();
        io.run_for(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
        if (!done) {
            CutTheRead();
            return false;
        }
        if (closed)
            return true;
    }
    return false;
}

void RoomClient::Close() {
    beast::error_code ignored;
    // Drops the TCP connection with no WebSocket closing handshake.
    beast::get_lowest_layer(ws).socket().close(ignored);
}

// The filter picks among existing rooms, while the rank only marks a newly made one: "C0 = 99"
// with rank 1 can make a room that "C0 = 1" finds later. Listing "C0" in lobbyProps is what lets
// filters see it. The answers are left for the caller to read.
void RoomClient::Search(const std::string& filter, int rank, int maxPlayers) {
    Send(JsonValue::MakeObject({{"op", "joinRandomOrCreate"},
                                {"lobby", JsonValue::MakeObject({{"name", "duelGames"}, {"type", "sql"}})},
                                {"filter", filter},
                                {"create", JsonValue::MakeObject({{"maxPlayers", maxPlayers},
                                                                  {"publishUserId", true},
                                                                  {"props", JsonValue::MakeObject({{"C0", rank}})},
                                                                  {"lobbyProps", JsonValue::MakeArray({"C0"})}})}}));
}
