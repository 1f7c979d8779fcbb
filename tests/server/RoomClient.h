#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <optional>
#include <string>

#include "TestServer.h"
#include "engine/storage/JsonValue.h"

/// A player's link to the room service of the fixture's server, read one message at a time with a time-out.
class RoomClient {
public:
    /// Logs a new player in and opens the link; with `connect`, also names the game and waits for the user id.
    explicit RoomClient(const TestServer& server, bool connect = true, std::string build = TestBuild());
    /// A player's login that another link of the same player has too.
    struct As {
        std::string token;
    };
    /// The room service as the player of that login, connected.
    RoomClient(const TestServer& server, const As& player, std::string build = TestBuild());
    /// The room service on `port` (one node of several) as the player of that login, connected.
    RoomClient(unsigned short port, const As& player, std::string build = TestBuild());
    /// A link to another WebSocket endpoint of the server, on `port` (the server's, or a relay's before it), logged in
    /// with `token`, over which nothing is sent yet.
    RoomClient(unsigned short port, const std::string& token, const std::string& path);
    /// The same from a loopback address of the caller's, as a player elsewhere.
    RoomClient(unsigned short port, const std::string& token, const std::string& path, const std::string& source);

    /// A build of this test's own, so that tests running at the same time on one server never meet in a room.
    static std::string TestBuild();

    void Send(const Engine::JsonValue& message) { SendText(message.Dump()); }
    void SendText(const std::string& text);
    /// The next message, or null where none came within the wait.
    std::optional<Engine::JsonValue> Next(std::chrono::milliseconds wait = std::chrono::seconds(3));
    /// The next message, which must be of kind `ev`; fails the test otherwise and gives null.
    Engine::JsonValue Expect(std::string_view ev, std::chrono::milliseconds wait = std::chrono::seconds(3));
    /// Whether the server closed the link within the wait; messages before the close are dropped.
    bool ClosedWithin(std::chrono::milliseconds wait);
    void Close();

    /// join-random-or-create in the duel lobby with the filter, making a room of two with "C0" = `rank`.
    void Search(const std::string& filter, int rank, int maxPlayers = 2);

    const std::string& UserId() const { return userId; }
    /// The backend login of the player whose link it is; empty for a link opened with a token of the caller's.
    const std::string& Token() const { return token; }
    const std::string& PlayerId() const { return playerId; }

private:
    void Open(unsigned short port, const std::string& token, const std::string& path, const std::string& source = "");
    void Connect();
    /// Ends a read that waited past its time.
    void CutTheRead();

    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    std::string userId;
    std::string build;
    /// Before the token, which its login fills in.
    std::string playerId;
    std::string token;
};

/// The "ev" of a message, or "" where it has none.
std::string KindOf(const Engine::JsonValue& message);
