// The room service's readers: the lobby filter, and the frames of three players at once. A filter is read or refused
// and never crashes; every frame is answered with messages that the game itself reads back, and the service keeps its
// rooms whole.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "server/realtime/LobbyFilter.h"
#include "server/realtime/RoomService.h"
#include "wire/Realtime.h"

namespace {

/// Reads back everything the service sends, as the game would.
class Reader final : public Server::RoomOutlet {
public:
    void Send(std::shared_ptr<const std::string> frame) override {
        if (frame->size() > Wire::Realtime::kMaxFrameBytes * 2)
            std::abort();
        // Throws, and so ends the run with the input, where the game could not read what the server said.
        (void)Wire::Realtime::Answer::Read(Engine::JsonValue::Parse(*frame));
    }
    void Cut(std::string_view) override { cut = true; }

    bool cut = false;
};

void Filter(std::string_view text) {
    try {
        const Server::LobbyFilter filter = Server::LobbyFilter::Parse(text);
        if (filter.alternatives.size() > Server::LobbyFilter::kMaxAlternatives)
            std::abort();
        const Engine::JsonValue props = Engine::JsonValue::MakeObject({{"C0", 5}, {"C1", "x"}, {"C2", 2.5}});
        const std::vector<std::string> shown = {"C0", "C1", "C2"};
        for (const auto& alternative : filter.alternatives) {
            for (const auto& condition : alternative) {
                if (condition.column < 0 || condition.column > 9)
                    std::abort();
            }
            (void)Server::LobbyFilter::Matches(alternative, props, shown);
        }
    } catch (const Server::FilterError&) {
    }
}

void Frames(std::string_view input) {
    Server::RoomService service;
    Reader readers[3];
    Server::RoomService::ConnectionId ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = service.Open(readers[i], "player");
    const std::string connect = R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu"})";
    for (const auto id : ids)
        service.Receive(id, connect, std::chrono::steady_clock::now());
    auto now = std::chrono::steady_clock::now();
    ForEachLine(input, [&](std::string_view line) {
        const int who = static_cast<unsigned char>(line[0]) % 4;
        now += std::chrono::milliseconds(static_cast<unsigned char>(line[0]));
        if (who == 3) {
            // A player goes, and comes back as a new connection.
            const int gone = static_cast<unsigned char>(line[0]) / 4 % 3;
            service.Closed(ids[gone]);
            ids[gone] = service.Open(readers[gone], "player");
            return;
        }
        // Also read it as the game reads the server's messages, which must never crash either.
        try {
            (void)Wire::Realtime::Answer::Read(Wire::ParseMessage(line.substr(1)));
        } catch (const Wire::Invalid&) {
        }
        service.Receive(ids[who], line.substr(1), now);
    });
    if (service.Rooms() > 3)
        std::abort();
    for (const auto id : ids)
        service.Closed(id);
    if (service.Rooms() != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return PickTarget(data, size, Filter, Frames);
}
