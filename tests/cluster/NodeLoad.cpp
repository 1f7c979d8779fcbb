// ulvaro-node-load: players who keep logging in and writing through the nodes' balancer while the nodes are stopped,
// killed and started again, each from a loopback address of its own; at the end every write that was acknowledged is
// read back. A request that got no answer (its connection refused or cut) or a 503 is tried again, as a game would;
// any other refusal counts against the run, and so does an acknowledged write that is not read back. Exits 1 if any
// did.
//
// Each player's work is a list of parts, each with its step and its check at the end: the logins, the player's data
// and the realtime database's values. A part of another kind (a duel) is one more such part.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RoomClient.h"
#include "TestServer.h"
#include "engine/storage/JsonValue.h"
#include "wire/Database.h"

using Engine::JsonValue;
using Clock = std::chrono::steady_clock;

namespace {

/// What the run counts, over all the players.
struct Tally {
    std::atomic<std::int64_t> asked = 0;
    std::atomic<std::int64_t> acknowledged = 0;
    /// Requests tried again: those over HTTP, and those over the realtime database's link.
    std::atomic<std::int64_t> retried = 0;
    std::atomic<std::int64_t> linkRetried = 0;
    std::atomic<std::int64_t> refused = 0;
    std::atomic<std::int64_t> lost = 0;
    /// Realtime writes that the node answered as not kept just then, and were tried again.
    std::atomic<std::int64_t> unavailable = 0;
    std::mutex mutex;
    std::vector<std::string> faults;

    void Fault(const std::string& what) {
        const std::scoped_lock lock(mutex);
        if (faults.size() < 20)
            faults.push_back(what);
    }
};

constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr auto kPause = std::chrono::milliseconds(20);

/// One player's requests through the balancer, tried again while no answer comes or the answer is a 503.
class Player {
public:
    Player(unsigned short port, std::string source, Tally& tally)
        : port(port), source(std::move(source)), device(NewDeviceId()), tally(tally) {}

    /// Asks until an answer other than "try again" comes, and gives it.
    TestServer::Answer Ask(const std::string& path, const std::string& body, bool withToken = true) {
        ++tally.asked;
        const auto until = Clock::now() + kGiveUp;
        while (true) {
            try {
                TestServer::Answer answer = SendTo(port, source, "POST", path, body, withToken ? token : std::string());
                if (answer.status != 503)
                    return answer;
            } catch (const std::exception&) {
            }
            if (Clock::now() > until)
                throw std::runtime_error("No answer within 30 s to " + path);
            ++tally.retried;
            std::this_thread::sleep_for(kPause);
        }
    }

    /// Logs in; the same device is the same player each time.
    void LogIn() {
        const TestServer::Answer answer =
            Ask("/backend/v1/login", JsonValue::MakeObject({{"deviceId", device}}).Dump(), false);
        if (answer.status != 200)
            return Refused("login", answer);
        const std::string id = answer.body.Find("playerId")->AsText();
        if (!player.empty() && id != player) {
            ++tally.lost;
            tally.Fault("A login of the same device gave another player: " + id + " for " + player);
        }
        player = id;
        token = answer.body.Find("token")->AsText();
        ++tally.acknowledged;
    }

    void Refused(const std::string& what, const TestServer::Answer& answer) {
        ++tally.refused;
        tally.Fault(what + " refused: " + std::to_string(answer.status) + " " + answer.text.substr(0, 200));
    }

    const unsigned short port;
    const std::string source;
    const std::string device;
    Tally& tally;
    std::string player;
    std::string token;
};

/// A part of a player's work: a step now and then, and the check at the end of what its steps had acknowledged.
class Part {
public:
    virtual ~Part() = default;
    virtual void Step(Player& player, std::int64_t step) = 0;
    virtual void Check(Player& player) = 0;
};

/// Logs the player in again now and then: the token changes, the player does not.
class Logins : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        if (step % 10 == 9)
            player.LogIn();
    }
    void Check(Player&) override {}
};

constexpr int kKeys = 8;

/// Writes rising numbers to a few keys of the player's data, each once the last was acknowledged.
class UserData : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        const int key = static_cast<int>(step % kKeys);
        const std::string body =
            JsonValue::MakeObject(
                {{"data", JsonValue::MakeObject({{Key(key), std::to_string(step)}})}, {"permission", "Public"}})
                .Dump();
        const TestServer::Answer answer = player.Ask("/backend/v1/user-data/update", body);
        if (answer.status != 200)
            return player.Refused("user-data write", answer);
        acknowledged[static_cast<std::size_t>(key)] = step;
        ++player.tally.acknowledged;
    }

    void Check(Player& player) override {
        JsonValue keys = JsonValue::MakeArray({});
        for (int key = 0; key < kKeys; ++key)
            keys.Push(Key(key));
        const TestServer::Answer read =
            player.Ask("/backend/v1/user-data/get",
                       JsonValue::MakeObject({{"playerId", player.player}, {"keys", std::move(keys)}}).Dump());
        if (read.status != 200)
            return player.Refused("user-data read", read);
        const JsonValue* data = read.body.Find("data");
        for (int key = 0; key < kKeys; ++key) {
            const std::int64_t wrote = acknowledged[static_cast<std::size_t>(key)];
            if (wrote < 0)
                continue;
            const JsonValue* entry = data ? data->Find(Key(key)) : nullptr;
            const JsonValue* value = entry && entry->IsObject() ? entry->Find("value") : entry;
            const std::string found = value && value->IsText() ? value->AsText() : "(none)";
            if (found != std::to_string(wrote)) {
                ++player.tally.lost;
                player.tally.Fault("Player " + player.player + "'s " + Key(key) + " reads " + found + ", not " +
                                   std::to_string(wrote));
            }
        }
    }

private:
    static std::string Key(int key) { return "load" + std::to_string(key); }
    std::array<std::int64_t, kKeys> acknowledged = [] {
        std::array<std::int64_t, kKeys> none{};
        none.fill(-1);
        return none;
    }();
};

/// Sets rising numbers under the player's own path of the realtime database, over a link through the balancer that is
/// opened again whenever it breaks.
class RealtimeValues : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        const int key = static_cast<int>(step % kKeys);
        const auto until = Clock::now() + kGiveUp;
        while (true) {
            const std::optional<JsonValue> answer = Call(player, key, step);
            if (answer && CodeOf(*answer) == Wire::Database::Code::kUnavailable) {
                // Not kept just then, as a store that cannot be reached answers: the game tries it again.
                ++player.tally.unavailable;
            } else if (answer) {
                if (CodeOf(*answer) != 0) {
                    ++player.tally.refused;
                    player.tally.Fault("realtime write refused: " + answer->Dump());
                    return;
                }
                acknowledged[static_cast<std::size_t>(key)] = step;
                ++player.tally.acknowledged;
                return;
            }
            if (Clock::now() > until)
                throw std::runtime_error("No realtime answer within 30 s");
            ++player.tally.linkRetried;
            std::this_thread::sleep_for(kPause);
        }
    }

    void Check(Player& player) override {
        for (int key = 0; key < kKeys; ++key) {
            const std::int64_t wrote = acknowledged[static_cast<std::size_t>(key)];
            if (wrote < 0)
                continue;
            std::optional<JsonValue> answer;
            for (int tries = 0; tries < 100 && !answer; ++tries)
                answer = Call(player, key, std::nullopt);
            const JsonValue* value = answer ? answer->Find("value") : nullptr;
            if (!value || value->Dump() != std::to_string(wrote)) {
                ++player.tally.lost;
                player.tally.Fault("Realtime " + Path(key) + " reads " + (value ? value->Dump() : "(none)") + ", not " +
                                   std::to_string(wrote));
            }
        }
    }

private:
    std::string Path(int key) const { return "players/" + uid + "/load/n" + std::to_string(key); }

    /// The answer to a write of `value` at the key's path, or to a read of it without one; none where the link broke
    /// first, and the next call opens a new one.
    std::optional<JsonValue> Call(Player& player, int key, std::optional<std::int64_t> value) {
        ++player.tally.asked;
        try {
            if (!link) {
                link.emplace(player.port, player.token, std::string(Wire::Database::kPath));
                link->Send(
                    JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", player.device}, {"id", 0}}));
                const std::optional<JsonValue> signedIn = Answer(0);
                if (!signedIn || !signedIn->Find("uid"))
                    throw std::runtime_error("No sign-in");
                uid = signedIn->Find("uid")->AsText();
            }
            const std::int64_t id = ++nextId;
            JsonValue request = JsonValue::MakeObject({{"op", value ? "set" : "get"}, {"path", Path(key)}, {"id", id}});
            if (value)
                request.Set("value", *value);
            link->Send(request);
            if (std::optional<JsonValue> answer = Answer(id))
                return answer;
        } catch (const std::exception&) {
        }
        link.reset();
        return std::nullopt;
    }

    std::optional<JsonValue> Answer(std::int64_t id) {
        while (std::optional<JsonValue> message = link->Next(std::chrono::seconds(5))) {
            if (const JsonValue* answered = message->Find("id"); answered && answered->AsInt() == id)
                return message;
        }
        return std::nullopt;
    }

    static std::int64_t CodeOf(const JsonValue& answer) {
        const JsonValue* code = answer.Find("code");
        return code ? code->AsInt() : 0;
    }

    std::optional<RoomClient> link;
    std::string uid;
    std::int64_t nextId = 0;
    std::array<std::int64_t, kKeys> acknowledged = [] {
        std::array<std::int64_t, kKeys> none{};
        none.fill(-1);
        return none;
    }();
};

/// A loopback address for each player, apart from those of other runs.
std::string SourceOf(int base, int player) {
    return "127." + std::to_string(base) + "." + std::to_string(player / 250) + "." + std::to_string(1 + player % 250);
}

}  // namespace

int main(int argc, char** argv) try {
    int port = 0;
    int players = 8;
    double seconds = 5;
    std::string stopFile;
    bool realtime = true;
    bool noHttpRetry = false;
    CLI::App commandLine("Players who log in and write through the nodes' balancer, and read it all back.",
                         "ulvaro-node-load");
    commandLine.add_option("--port", port, "the balancer's port on this machine")->required();
    commandLine.add_option("--players", players, "players at once")->check(CLI::Range(1, 2000));
    commandLine.add_option("--seconds", seconds, "how long they play, unless the stop file comes first");
    commandLine.add_option("--stop-file", stopFile, "they stop once this file exists");
    commandLine.add_option("--realtime", realtime, "whether they write the realtime database too");
    commandLine.add_flag("--no-http-retry", noHttpRetry,
                         "fail the run if any request over HTTP had to be tried again, as none should in a drain");
    CLI11_PARSE(commandLine, argc, argv);

    Tally tally;
    const int base = 100 + static_cast<int>(std::random_device{}() % 150);
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    const auto going = [&] { return Clock::now() < until && (stopFile.empty() || !std::filesystem::exists(stopFile)); };
    std::atomic<int> broken = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(players));
    for (int each = 0; each < players; ++each) {
        threads.emplace_back([&, each] {
            try {
                Player player(static_cast<unsigned short>(port), SourceOf(base, each), tally);
                std::vector<std::unique_ptr<Part>> parts;
                parts.push_back(std::make_unique<Logins>());
                parts.push_back(std::make_unique<UserData>());
                if (realtime)
                    parts.push_back(std::make_unique<RealtimeValues>());
                player.LogIn();
                for (std::int64_t step = 0; going(); ++step)
                    for (const auto& part : parts)
                        part->Step(player, step);
                for (const auto& part : parts)
                    part->Check(player);
            } catch (const std::exception& failure) {
                ++broken;
                tally.Fault(failure.what());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::cout << "players " << players << "   requests " << tally.asked << "   acknowledged " << tally.acknowledged
              << "   tried again: http " << tally.retried << ", realtime " << tally.linkRetried
              << "   realtime writes not kept just then " << tally.unavailable << "   refused " << tally.refused
              << "   lost " << tally.lost << "   broken " << broken << '\n';
    for (const std::string& fault : tally.faults)
        std::cout << "  " << fault << '\n';
    const bool retriesAllowed = !noHttpRetry || tally.retried == 0;
    return tally.refused == 0 && tally.lost == 0 && broken == 0 && tally.acknowledged > 0 && retriesAllowed ? 0 : 1;
} catch (const std::exception& failure) {
    std::cerr << "ulvaro-node-load: " << failure.what() << '\n';
    return 1;
}
