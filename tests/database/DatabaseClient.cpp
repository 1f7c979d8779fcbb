/*
 * Lets a test written as straight-line code use a link that answers through callbacks. Call starts
 * a request and leaves the waiting to Serve, which services the links on the test's own thread
 * until the answer is in or time runs out. The constructor signs in through Call too, after it has
 * put the link online.
 */
#include "DatabaseClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "ServerLogin.h"
#include "platform/DeviceKey.h"

using namespace std::chrono_literals;

// Members are initialised in the order the header declares them, so `token` must stay above
// `link`, whose lambda copies it.
DatabaseClient::DatabaseClient(unsigned short port, const std::string& deviceKey)
    : token(NewToken("database-")),
      link(
          "ws://127.0.0.1:" + std::to_string(port) + "/database/v1", [token = token] { return token; },
          [key = deviceKey.empty() ? Platform::MakeSecretKey() : deviceKey] { return key; },
          {.connectTimeout = 2000ms, .silence = 1000ms}) {
    link.GoOnline();
    const Engine::DatabaseResult signedIn =
        Call([&](Engine::DatabaseDone done) { link.SignInAnonymously(std::move(done)); });
    EXPECT_FALSE(signedIn.Faulted()) << signedIn.error;
}

Engine::DatabaseResult DatabaseClient::Call(const std::function<void(Engine::DatabaseDone)>& start) {
    std::optional<Engine::DatabaseResult> result;
    start([&](const Engine::DatabaseResult& ended) { result = ended; });
    if (!Serve({this}, [&] { return result.has_value(); }))
        return {.error = "No answer in time", .code = 0, .snapshot = {}, .uid = {}};
    return *result;
}

bool Serve(std::initializer_list<DatabaseClient*> clients, const std::function<bool()>& done,
           std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        for (DatabaseClient* client : clients)
            client->link.Service();
        // Asked after every client had its turn, so one round of service runs even when `done`
        // already holds.
        if (done())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

App::Options AgainstTheServer() {
    App::Options options;
    options.server = "http://127.0.0.1:" + std::to_string(ServerPort());
    return options;
}
