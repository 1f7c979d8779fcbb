// Random requests to every route, with and without a valid token: each must be answered with a 2xx or a 4xx in
// JSON, and never crash the server or reach into the store wrongly.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/Clock.h"
#include "server/backend/BackendRoutes.h"
#include "server/duels/BotDuelRoutes.h"
#include "server/duels/DuelLedger.h"
#include "server/geo/GeoRoutes.h"
#include "server/http/Router.h"
#include "server/leaderboard/LeaderboardRoutes.h"
#include "server/payments/DevPaymentRoutes.h"
#include "server/services/GameServicesRoutes.h"
#include "server/store/Database.h"

namespace {

// Built once and shared by every input. Members are destroyed in reverse order, so the router and
// the route objects go before the ledger, database and clock that were passed to them.
struct Fixture {
    Fixture() {
        // The process id in the name gives fuzzing processes that run side by side a database
        // each.
        const auto path = std::filesystem::temp_directory_path() / ("ulvaro-fuzz-" + std::to_string(getpid()) + ".db");
        // An earlier process with the same id may have left its file behind; when there is none,
        // remove just returns false.
        std::filesystem::remove(path);
        database = Server::OpenDatabase(path.string());
        ledger = std::make_unique<Server::DuelLedger>(*database, clock);
        // This comes before the payment, board and bot duel routes, whose constructors take its
        // accounts.
        routes = std::make_unique<Server::BackendRoutes>(*database, clock, clock, *ledger);
        routes->AddTo(router);
        gameServices = std::make_unique<Server::GameServicesRoutes>(*database, clock);
        gameServices->AddTo(router);
        devPayments = std::make_unique<Server::DevPaymentRoutes>(*database, clock, routes->GetAccounts(),
                                                                 Server::DefaultDevSmsOutcomes());
        devPayments->AddTo(router);
        boards = std::make_unique<Server::LeaderboardRoutes>(*database, clock, routes->GetAccounts(), *ledger);
        boards->AddTo(router);
        botDuels = std::make_unique<Server::BotDuelRoutes>(clock, routes->GetAccounts(), *ledger);
        botDuels->AddTo(router);
        geo.AddTo(router);
        // The login goes through the router like a fuzzed request, so its route has to be added
        // before this point. The reply must hold a token, since the result of Find is dereferenced
        // at once.
        const Server::Reply login = router.Handle({.method = "POST",
                                                   .path = "/backend/v1/login",
                                                   .body = R"({"deviceId":"fuzzing-device-key-0001"})",
                                                   .fromLoopback = true});
        token = Engine::JsonValue::Parse(login.body).Find("token")->AsText();
        // A stored name, so that the board's writes reach the store.
        router.Handle({.method = "POST",
                       .path = "/backend/v1/user-data/update",
                       .authorization = "Bearer " + token,
                       .body = R"({"data":{"dp_u":"Fuzz","dp_r":"0"}})"});
        // The game services hand out a token of their own, which is kept apart from the backend's
        // because the two groups of routes are sent different ones.
        const Server::Reply signIn =
            router.Handle({.method = "POST",
                           .path = "/game-services/v1/sign-in",
                           .body = R"({"accountSecret":"fuzzing-account-secret-00000000000000000001",)"
                                   R"("displayName":"Fuzz"})",
                           .fromLoopback = true});
        gameServicesToken = Engine::JsonValue::Parse(signIn.body).Find("token")->AsText();
    }

    Server::Clock clock;
    std::unique_ptr<Server::Database> database;
    std::unique_ptr<Server::DuelLedger> ledger;
    std::unique_ptr<Server::BackendRoutes> routes;
    std::unique_ptr<Server::GameServicesRoutes> gameServices;
    std::unique_ptr<Server::DevPaymentRoutes> devPayments;
    std::unique_ptr<Server::LeaderboardRoutes> boards;
    std::unique_ptr<Server::BotDuelRoutes> botDuels;
    Server::GeoLookup geo{"DE"};
    Server::Router router;
    std::string token;
    std::string gameServicesToken;
};

/// A game-services route: its method and path; some take the rest of the path from the input.
struct GameServicesRoute {
    const char* method;
    const char* path;
};

}  // namespace

// The first byte steers the request: its low six bits pick the route, 0x40 says whether it comes
// from loopback and 0x80 whether it carries the token. The bytes after it are the payload. For
// example, 0xC8 gives 8, the second game-services route (8 - 7 = 1), with loopback and token both
// set.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fixture is made at the first call and kept, so what one input stores is still there for
    // the inputs after it.
    static Fixture fixture;
    static const char* const kRoutes[] = {"login",        "title-data",    "user-data/update", "user-data/get",
                                          "cloud-script", "player-events", "nothing"};
    // An empty input has no first byte to read.
    if (size < 1)
        return 0;
    const std::uint8_t choice = data[0];
    // The game-services routes follow the backend's; a path's last part and the If-Match header come from the input,
    // before a newline.
    static const GameServicesRoute kGameServices[] = {
        {"POST", "/game-services/v1/sign-in"},       {"POST", "/game-services/v1/server-auth-code"},
        {"POST", "/game-services/v1/achievements/"}, {"GET", "/game-services/v1/saved-games/"},
        {"PUT", "/game-services/v1/saved-games/"},   {"GET", "/covers/"}};
    // Then the payment routes of development runs, the boards, the country lookup and the bot duels' routes, which take
    // the backend's token or none; the country board's query is the input.
    static const GameServicesRoute kDevPayments[] = {{"GET", "/dev/payments/sms-codes"},
                                                     {"POST", "/dev/payments/sms"},
                                                     {"POST", "/dev/payments/install"},
                                                     {"POST", "/dev/payments/install/cancel"},
                                                     {"GET", "/dev/payments/ledger"},
                                                     {"PUT", "/leaderboard/v1/players"},
                                                     {"GET", "/leaderboard/v1/players/global"},
                                                     {"GET", "/leaderboard/v1/players/country"},
                                                     {"GET", "/geo/v1"},
                                                     {"POST", "/backend/v1/duels/bot/ticket"},
                                                     {"POST", "/backend/v1/duels/bot/result"}};
    // The tables hold 7, 6 and 11 routes, 24 together. Six bits give 0 to 63, so the modulo makes
    // each route reachable: indices 0 to 15 by three values of the bits, 16 to 23 by two.
    const std::size_t index =
        (choice & 0x3F) % (std::size(kRoutes) + std::size(kGameServices) + std::size(kDevPayments));
    // The length is given because the input has no terminator and may hold zero bytes. With a size
    // of 1 the view is empty.
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // These defaults suit the backend routes, which take the whole payload as their body; the
    // other two branches overwrite what differs.
    Server::Request request{.method = "POST",
                            .path = "",
                            .authorization = "",
                            .body = std::string(rest),
                            .remote = "192.0.2.1",
                            .fromLoopback = (choice & 0x40) != 0};
    if (index < std::size(kRoutes)) {
        request.path = std::string("/backend/v1/") + kRoutes[index];
        request.authorization = (choice & 0x80) ? "Bearer " + fixture.token : "";
    } else if (index >= std::size(kRoutes) + std::size(kGameServices)) {
        // Indices 13 to 23 land here: 20 becomes 20 - 7 - 6 = 7, the country board.
        const GameServicesRoute& route = kDevPayments[index - std::size(kRoutes) - std::size(kGameServices)];
        request.method = route.method;
        request.path = route.path;
        request.authorization = (choice & 0x80) ? "Bearer " + fixture.token : "";
        // The payload is now both query and body, so whichever of the two a route reads comes from
        // the input.
        request.query = std::string(rest);
    } else {
        const GameServicesRoute& route = kGameServices[index - std::size(kRoutes)];
        // With no newline, find returns npos, the whole payload becomes the head and the body
        // stays empty. For the PUT route, "slot1 abc" followed by a newline and "xyz" gives a path
        // ending in saved-games/slot1, the If-Match value "abc" and the body "xyz".
        const std::size_t line = rest.find('\n');
        const std::string_view head = rest.substr(0, line);
        const std::size_t space = head.find(' ');
        request.method = route.method;
        // The first word is added to every path of this table, so sign-in is asked for by its
        // exact path when the head is empty or starts with a space.
        request.path = std::string(route.path) + std::string(head.substr(0, space));
        request.authorization = (choice & 0x80) ? "Bearer " + fixture.gameServicesToken : "";
        request.ifMatch = space == std::string_view::npos ? "" : std::string(head.substr(space + 1));
        request.body = line == std::string_view::npos ? "" : std::string(rest.substr(line + 1));
    }
    const Server::Reply reply = fixture.router.Handle(request);
    const bool answered = (reply.status >= 200 && reply.status < 300) || (reply.status >= 400 && reply.status < 500);
    // Aborting makes libFuzzer treat the input as a crash and keep it for replay. A redirect or a
    // 5xx ends up here.
    if (!answered)
        std::abort();
    // The parsed value is dropped because the parse itself is the check: an exception from it
    // would leave this function and end the run. Replies with another content type are not parsed.
    if (reply.contentType == "application/json")
        Engine::JsonValue::Parse(reply.body);
    return 0;
}
