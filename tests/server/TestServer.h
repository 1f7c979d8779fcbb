#pragma once

#include <memory>
#include <string>

#include "engine/storage/JsonValue.h"

namespace Server {
class Database;
struct Standing;
}  // namespace Server

/// Talks to the server that the test fixture started, whose folder `ULVARO_TEST_SERVER` names.
class TestServer {
public:
    struct Answer {
        int status = 0;
        std::string text;
        /// Null where the text is not JSON.
        Engine::JsonValue body;

        /// The error reply's code, or 0.
        int Code() const;
    };

    TestServer();

    Answer Post(const std::string& path, const std::string& body, const std::string& token = "") const;
    Answer Post(const std::string& path, const Engine::JsonValue& body, const std::string& token = "") const {
        return Post(path, body.Dump(), token);
    }
    /// A request of any method, with an `If-Match` header where one is given.
    Answer Send(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "", const std::string& ifMatch = "") const;
    /// Sends bytes as they are, and gives what comes back until the server closes or answers.
    std::string SendRaw(const std::string& bytes) const;
    /// Whether the server still answers.
    bool Answers() const;

    /// Logs a new device in and gives its token.
    std::string NewPlayer(std::string* playerId = nullptr) const;

    unsigned short Port() const { return port; }

private:
    unsigned short port = 0;
};

/// One request on a connection of its own to `port` on this machine, from the loopback address `source` where one is
/// given, so that a test may stand for players at different addresses.
TestServer::Answer SendTo(unsigned short port, const std::string& source, const std::string& method,
                          const std::string& path, const std::string& body = "", const std::string& token = "",
                          const std::string& ifMatch = "");

/// The store that the tests of the store's users run on: the PostgreSQL store of the fixture's server where it has one,
/// else a fresh SQLite file.
std::unique_ptr<Server::Database> OpenTestDatabase();

/// The store of the fixture's server itself, for tests that look behind its routes.
std::unique_ptr<Server::Database> OpenServerDatabase();

/// Gives a player of the fixture's server a duel standing, as if duels had brought it, by its store.
void GiveStanding(const std::string& playerId, const Server::Standing& standing);

/// A device key that no test has used.
std::string NewDeviceId();

/// The whole text of a file, or the empty text where it cannot be read.
std::string ReadWhole(const std::string& path);
