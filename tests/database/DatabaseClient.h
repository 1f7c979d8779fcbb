#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include "app/Application.h"
#include "net/DatabaseLink.h"

/// A database link to the fixture's server (or a relay in front of it), logged in as a new player, online and signed in
/// with `deviceKey`, or a new key.
struct DatabaseClient {
    explicit DatabaseClient(unsigned short port, const std::string& deviceKey = "");

    /// Starts a request with `start(done)` and services the link until it ends, 5 s at most.
    Engine::DatabaseResult Call(const std::function<void(Engine::DatabaseDone)>& start);

    /// The player's login, which its other links may share.
    std::string token;
    Net::DatabaseLink link;
};

/// Services every client until `done` or the wait passes.
bool Serve(std::initializer_list<DatabaseClient*> clients, const std::function<bool()>& done,
           std::chrono::milliseconds wait = std::chrono::seconds(5));

/// The game's options for a run against the fixture's server.
App::Options AgainstTheServer();
