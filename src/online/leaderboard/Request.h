#pragma once

#include <string>

#include "engine/services/Http.h"
#include "foundation/core/Promise.h"

/// The leaderboard service's requests: each carries the backend login's token as a bearer token, and its promise gets
/// the reply's text, or fails with an empty condition on a network error or an error status.
class Request {
public:
    using Reply = Core::Net::Promise<std::string>;

    /// Nothing in the game calls it: the leaderboard manager sets the token at each login.
    static void SetToken(const std::string& token) { Token() = token; }
    /// Secret: never written to a log or a save.
    static std::string& Token();

    static Reply Get(const std::string& url);
    /// Nothing in the game sends one.
    static Reply Post(const std::string& url, const std::string& json);
    static Reply Put(const std::string& url, const std::string& json);

    /// `url` with its scheme, host and port replaced by the game's server, where one is set.
    static std::string OnServer(const std::string& url);

private:
    static Reply Send(Engine::HttpRequest request);
};
