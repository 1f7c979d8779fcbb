// Random requests to every backend route, with and without a valid token: each must be answered with a 2xx or a 4xx in
// JSON, and never crash the server or reach into the store wrongly.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/Clock.h"
#include "server/backend/BackendRoutes.h"
#include "server/http/Router.h"
#include "server/store/Database.h"

namespace {

struct Fixture {
    Fixture() {
        const auto path = std::filesystem::temp_directory_path() / ("ulvaro-fuzz-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path);
        database = Server::OpenDatabase(path.string());
        routes = std::make_unique<Server::BackendRoutes>(*database, clock, clock);
        routes->AddTo(router);
        const Server::Reply login = router.Handle({.method = "POST",
                                                   .path = "/backend/v1/login",
                                                   .body = R"({"deviceId":"fuzzing-device-key-0001"})",
                                                   .fromLoopback = true});
        token = Engine::JsonValue::Parse(login.body).Find("token")->AsText();
    }

    Server::Clock clock;
    std::unique_ptr<Server::Database> database;
    std::unique_ptr<Server::BackendRoutes> routes;
    Server::Router router;
    std::string token;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    static const char* const kRoutes[] = {"login",          "title-data",   "user-data/update", "user-data/get",
                                          "cloud-script",   "player-events", "nothing"};
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    Server::Request request{.method = "POST",
                            .path = std::string("/backend/v1/") + kRoutes[(choice & 0x7F) % std::size(kRoutes)],
                            .authorization = (choice & 0x80) ? "Bearer " + fixture.token : "",
                            .body = std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                            .remote = "192.0.2.1",
                            .fromLoopback = (choice & 0x40) != 0};
    const Server::Reply reply = fixture.router.Handle(request);
    const bool answered = (reply.status >= 200 && reply.status < 300) || (reply.status >= 400 && reply.status < 500);
    if (!answered) std::abort();
    Engine::JsonValue::Parse(reply.body);
    return 0;
}
