// Every route of the services, as the server adds them: who may call each.

#include <gtest/gtest.h>

#include "TestServer.h"
#include "server/ServiceRoutes.h"
#include "server/duels/DuelLedger.h"
#include "server/http/Router.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace {

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

/// A development run's, which serves the payments too.
Server::ServerOptions WithDevPayments() {
    Server::ServerOptions options;
    options.devPayments = true;
    return options;
}

class RoutesTest : public testing::Test {
protected:
    RoutesTest() {
        clock.Fix(1'000 * kDay);
        services.AddTo(router);
    }

    Server::Reply Call(const Server::Router::Listed& route, const std::string& authorization) const {
        // A prefix route is asked for a name of the shape that its handler reads.
        const std::string path = route.prefix ? route.path + "Apprentice" : route.path;
        return router.Handle({.method = route.method,
                              .path = path,
                              .authorization = authorization,
                              .body = "{}",
                              .remote = "127.0.0.1",
                              .fromLoopback = true});
    }

    std::unique_ptr<Server::Database> database = OpenTestDatabase();
    Server::Clock clock;
    Server::DuelLedger ledger{*database, clock};
    Server::ServerOptions options = WithDevPayments();
    Server::ServiceRoutes services{*database, clock, clock, ledger, options};
    Server::Router router;
};

}  // namespace

TEST_F(RoutesTest, EveryPrivateRouteRefusesACallerWithoutAKnownTokenBeforeItsHandlerRuns) {
    // A token of each kind, lapsed by the time it is used.
    const std::string login = services.GetAccounts().Login({.deviceId = NewDeviceId()}, {.fromLoopback = true}).token;
    const Server::Reply signIn = router.Handle(
        {.method = "POST",
         .path = "/game-services/v1/sign-in",
         .body = Engine::JsonValue::MakeObject({{"accountSecret", NewDeviceId()}, {"displayName", "Ilse"}}).Dump(),
         .fromLoopback = true});
    ASSERT_EQ(signIn.status, 200) << signIn.body;
    const std::string signedIn = Engine::JsonValue::Parse(signIn.body).Find("token")->AsText();
    clock.Fix(1'091 * kDay);

    const std::string refused[] = {"",
                                   "Bearer ",
                                   "Basic " + login,
                                   "Bearer " + login + "x",
                                   "Bearer " + std::string(43, 'A'),
                                   "Bearer " + login,
                                   "Bearer " + signedIn};
    int privateRoutes = 0;
    for (const Server::Router::Listed& route : router.Routes()) {
        for (const std::string& authorization : refused) {
            const Server::Reply reply = Call(route, authorization);
            if (route.isPublic) {
                // A public route never asks for a token.
                EXPECT_NE(reply.status, 401) << route.method << ' ' << route.path << ' ' << reply.body;
                continue;
            }
            EXPECT_EQ(reply.status, 401) << route.method << ' ' << route.path << " with '" << authorization << "'";
            const Engine::JsonValue body = Engine::JsonValue::Parse(reply.body);
            ASSERT_NE(body.Find("code"), nullptr) << reply.body;
            EXPECT_EQ(body.Find("code")->AsInt(), Wire::Backend::Code::kNotLoggedIn) << route.path;
        }
        privateRoutes += route.isPublic ? 0 : 1;
    }
    // The backend's, the bot duels', the game services', the boards' and the payments'.
    EXPECT_GE(privateRoutes, 19);
}
