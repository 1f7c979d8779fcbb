// The realtime database's readers: paths and queries, and the frames of two signed-in links at once. A path or query
// is read or refused and never crashes; a read path writes back as it was given; every frame is answered with messages
// that the game itself reads back, and closing the links leaves no listener behind.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "server/realtime/DatabaseService.h"
#include "wire/Database.h"

namespace {

class Reader final : public Server::DatabaseOutlet {
public:
    void Send(std::shared_ptr<const std::string> frame) override {
        // Throws, and so ends the run with the input, where the game could not read what the server said.
        (void)Wire::Database::Answer::Read(Engine::JsonValue::Parse(*frame));
    }
    void Cut(std::string_view) override {}
};

/// Keeps nothing, and says at once that it did.
class Forgetful final : public Server::DatabaseKeeper {
public:
    void Keep(Server::DatabaseChange change, std::function<void(Server::DatabaseKept)> done) override {
        done(Server::DatabaseKept{
            .outcome = Server::DatabaseKept::Outcome::Kept, .number = change.after + 1, .before = {}});
    }
    void CatchUp(std::int64_t after, std::function<void(Server::DatabaseCatchUp)> done) override {
        done(Server::DatabaseCatchUp{.changes = {}, .whole = std::nullopt, .last = after});
    }
};

void Parsers(std::string_view text) {
    try {
        const Wire::Database::Path path = Wire::Database::ReadPath(text);
        if (path.size() > Wire::Database::kMaxDepth || Wire::Database::WritePath(path) != text)
            std::abort();
    } catch (const Wire::Invalid&) {
    }
    try {
        const Wire::Database::Query query = Wire::Database::Query::Read(Wire::ParseMessage(text));
        if (query.limitToFirst && query.limitToLast)
            std::abort();
        (void)Wire::Database::Query::Read(query.Write());
    } catch (const Wire::Invalid&) {
    }
}

void Frames(std::string_view input) {
    Server::Clock clock;
    clock.Fix(1);
    Forgetful keeper;
    Server::DatabaseService service(clock, keeper);
    Reader readers[2];
    Server::DatabaseService::ConnectionId ids[2];
    for (int i = 0; i < 2; ++i) {
        ids[i] = service.Open(readers[i], "player");
        service.Receive(ids[i], R"({"op":"signInAnonymously","deviceKey":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA)" +
                                    std::to_string(i) + R"("})");
    }
    ForEachLine(input, [&](std::string_view line) {
        const int who = static_cast<unsigned char>(line[0]) % 3;
        if (who == 2) {
            // A link goes, its on-disconnect writes run, and it comes back unsigned.
            const int gone = static_cast<unsigned char>(line[0]) / 3 % 2;
            service.Closed(ids[gone]);
            ids[gone] = service.Open(readers[gone], "player");
            return;
        }
        // Also read it as the game reads the server's messages, which must never crash either.
        try {
            (void)Wire::Database::Answer::Read(Wire::ParseMessage(line.substr(1)));
        } catch (const Wire::Invalid&) {
        }
        service.Receive(ids[who], line.substr(1));
    });
    for (const auto id : ids)
        service.Closed(id);
    if (service.Listeners() != 0 || service.Connections() != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return PickTarget(data, size, Parsers, Frames);
}
