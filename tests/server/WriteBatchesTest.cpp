#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "server/backend/WriteBatches.h"
#include "server/store/Database.h"

using Engine::JsonValue;

namespace {

constexpr std::int64_t kKeysKept = 64;

using Data = std::map<std::string, std::optional<std::string>>;

/// Holds each statement of writes until the test lets them go, and fails the first that carries a chosen player's.
class HeldStore final : public Server::Database {
public:
    explicit HeldStore(Server::Database& store) : store(store) {}

    void Transact(const std::function<void(Server::Sql&)>& work) override { store.Transact(work); }
    void Read(const std::function<void(Server::Sql&)>& work) override { store.Read(work); }
    std::vector<Server::SqlRow> WriteOne(std::string_view statement,
                                         std::initializer_list<Server::SqlValue> parameters) override {
        const std::string& writes = Server::AsText(*parameters.begin());
        std::unique_lock lock(mutex);
        batches.push_back(JsonValue::Parse(writes).AsArray().size());
        ++held;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
        --held;
        if (!failFor.empty() && writes.find(failFor) != std::string::npos) {
            failFor.clear();
            throw Server::StoreError("The store went away");
        }
        lock.unlock();
        return store.WriteOne(statement, parameters);
    }
    std::string_view Kind() const override { return store.Kind(); }

    void WaitForHeld(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held >= count; });
    }
    void Open() {
        const std::scoped_lock lock(mutex);
        open = true;
        changed.notify_all();
    }
    void FailFor(std::string player) {
        const std::scoped_lock lock(mutex);
        failFor = std::move(player);
    }
    std::vector<std::size_t> Batches() {
        const std::scoped_lock lock(mutex);
        return batches;
    }

private:
    Server::Database& store;
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool open = false;
    std::string failFor;
    std::vector<std::size_t> batches;
};

class WriteBatchesTest : public testing::Test {
protected:
    void SetUp() override {
        if (database->Kind() != "PostgreSQL")
            GTEST_SKIP() << "writes are gathered where each statement commits alone";
    }

    std::string NewPlayer(int keys = 0) {
        std::string id = "wb" + NewDeviceId();
        database->Transact([&](Server::Sql& sql) {
            sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, 0, 0)", {id});
            for (int key = 0; key < keys; ++key) {
                sql.Execute(
                    "INSERT INTO user_data (player_id, key, value, permission, updated_at) VALUES (?, ?, 'old', "
                    "'Private', 0)",
                    {id, "k" + std::to_string(key)});
            }
        });
        return id;
    }

    std::map<std::string, std::string> DataOf(const std::string& player) {
        std::map<std::string, std::string> data;
        for (const Server::SqlRow& row :
             database->ReadOne("SELECT key, value, permission FROM user_data WHERE player_id = ?", {player}))
            data[Server::AsText(row[0])] = Server::AsText(row[1]) + "/" + Server::AsText(row[2]);
        return data;
    }

    std::int64_t VersionOf(const std::string& player) {
        return Server::AsInt(database->ReadOne("SELECT data_version FROM player WHERE id = ?", {player}).at(0).at(0));
    }

    std::unique_ptr<Server::Database> database = OpenTestDatabase();
};

/// What one write gave back: its version, none where it was refused, or the store's failure.
struct Outcome {
    std::optional<std::int64_t> version;
    std::string failure;
};

}  // namespace

// Writes that wait while two statements are held go together in the next. Each is answered for its own: the one that
// would pass the keys kept is refused and changes nothing, the one of a player without a row fails alone, and the
// statement that the store fails fails only the write that it carried.
TEST_F(WriteBatchesTest, WritesThatWaitGoTogetherAndEachIsAnsweredForItsOwn) {
    HeldStore held(*database);
    Server::WriteBatches batches(held, kKeysKept);
    struct Case {
        std::string player;
        Data data;
        std::string permission = "Private";
        std::optional<std::int64_t> version;
        bool fails = false;
    };
    const std::string failing = NewPlayer();
    const std::string full = NewPlayer(63);
    std::vector<Case> first = {
        {.player = failing, .data = {{"a", "lost"}}, .fails = true},
        {.player = NewPlayer(), .data = {{"a", "one"}}, .version = 1},
    };
    std::vector<Case> waiting = {
        // The second write of the player whose first failed goes after it, and finds nothing of it stored.
        {.player = failing, .data = {{"a", "kept"}}, .version = 1},
        {.player = NewPlayer(), .data = {{"a", "x"}, {"b", std::nullopt}}, .permission = "Public", .version = 1},
        // 63 keys and two more: refused whole.
        {.player = full, .data = {{"k0", "new"}, {"n1", "new"}, {"n2", "new"}}},
        // 63 keys, one of them written again and one more: 64, taken.
        {.player = NewPlayer(63), .data = {{"k0", "new"}, {"n1", "new"}}, .version = 1},
        {.player = "wbnobody", .data = {{"a", "x"}}, .fails = true},
        {.player = NewPlayer(), .data = {{"a", "y"}}, .version = 1},
    };
    held.FailFor(failing);
    std::vector<Outcome> outcomes(first.size() + waiting.size());
    std::vector<Server::WriteBatches::Write> writes;
    writes.reserve(outcomes.size());
    for (const std::vector<Case>* cases : {&first, &waiting}) {
        for (const Case& each : *cases)
            writes.push_back({.player = each.player, .data = &each.data, .permission = each.permission, .at = 7});
    }
    std::vector<std::thread> threads;
    const auto start = [&](std::size_t index) {
        threads.emplace_back([&, index] {
            try {
                outcomes[index].version = batches.Store(writes[index]).version;
            } catch (const Server::StoreError& failure) {
                outcomes[index].failure = failure.what();
            }
        });
    };
    start(0);
    start(1);
    held.WaitForHeld(2);
    for (std::size_t index = first.size(); index < writes.size(); ++index)
        start(index);
    while (batches.Queued() < waiting.size())
        std::this_thread::yield();
    held.Open();
    for (std::thread& thread : threads)
        thread.join();

    std::vector<Case> all = first;
    all.insert(all.end(), waiting.begin(), waiting.end());
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Case& each = all[index];
        EXPECT_EQ(outcomes[index].failure.empty(), !each.fails) << index << ": " << outcomes[index].failure;
        EXPECT_EQ(outcomes[index].version, each.version) << index;
    }
    // The two held statements carried one write each; all but the failed player's second went in the next.
    // The two held statements carried one write each; the next took every write that waited, but for the failed
    // player's second where that player's first was still on its way.
    const std::vector<std::size_t> sizes = held.Batches();
    ASSERT_GE(sizes.size(), 3U);
    ASSERT_LE(sizes.size(), 4U);
    EXPECT_EQ(sizes[0] + sizes[1], first.size());
    EXPECT_GE(sizes[2], waiting.size() - 1);
    EXPECT_EQ(std::accumulate(sizes.begin() + 2, sizes.end(), std::size_t{0}), waiting.size());

    EXPECT_EQ(DataOf(failing), (std::map<std::string, std::string>{{"a", "kept/Private"}}));
    EXPECT_EQ(DataOf(waiting[1].player), (std::map<std::string, std::string>{{"a", "x/Public"}, {"b", "/Public"}}));
    const auto fullData = DataOf(full);
    EXPECT_EQ(fullData.size(), 63U);
    EXPECT_EQ(fullData.at("k0"), "old/Private");
    EXPECT_EQ(VersionOf(full), 0);
    const auto filled = DataOf(waiting[3].player);
    EXPECT_EQ(filled.size(), 64U);
    EXPECT_EQ(filled.at("k0"), "new/Private");
}

namespace {

JsonValue PublicWrite(JsonValue::Members data) {
    return JsonValue::MakeObject({{"data", JsonValue::MakeObject(std::move(data))}, {"permission", "Public"}});
}

/// The player's public values of `keys`, as another player reads them.
JsonValue Read(const TestServer& server, const std::string& player, std::vector<JsonValue> keys) {
    return server
        .Post("/backend/v1/user-data/get",
              JsonValue::MakeObject({{"playerId", player}, {"keys", JsonValue::MakeArray(std::move(keys))}}),
              server.NewPlayer())
        .body;
}

}  // namespace

// Many threads, each writing its own player's key over and over: each answered with its own player's next version,
// and each player's last value the one kept.
TEST(UserDataWrites, AtOnceEachIsAnsweredForItsOwnPlayer) {
    constexpr int kPlayers = 8;
    constexpr int kWritesEach = 6;
    const TestServer server;
    std::vector<std::string> players(kPlayers);
    std::vector<std::string> tokens(kPlayers);
    for (int player = 0; player < kPlayers; ++player)
        tokens[player] = server.NewPlayer(&players[player]);
    std::vector<std::string> wrong(kPlayers);
    std::vector<std::thread> threads;
    threads.reserve(kPlayers);
    for (int player = 0; player < kPlayers; ++player) {
        threads.emplace_back([&, player] {
            for (int write = 1; write <= kWritesEach && wrong[player].empty(); ++write) {
                const auto answer = server.Post(
                    "/backend/v1/user-data/update",
                    PublicWrite({{"mine", std::to_string(player) + ":" + std::to_string(write)}}), tokens[player]);
                if (answer.status != 200 || answer.body.Find("dataVersion")->AsInt() != write)
                    wrong[player] = std::to_string(answer.status) + " " + answer.text;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int player = 0; player < kPlayers; ++player) {
        EXPECT_EQ(wrong[player], "") << player;
        const JsonValue data = Read(server, players[player], {"mine"});
        ASSERT_NE(data.Find("data"), nullptr) << data.Dump();
        EXPECT_EQ(data.Find("data")->Find("mine")->AsText(),
                  std::to_string(player) + ":" + std::to_string(kWritesEach));
    }
}

// A write that would leave the player more keys than are kept is refused whole, whichever store holds them.
TEST(UserDataWrites, AWritePastTheKeysKeptIsRefusedAndChangesNothing) {
    const TestServer server;
    std::string player;
    const std::string token = server.NewPlayer(&player);
    JsonValue::Members many;
    for (int key = 0; key < 63; ++key)
        many.emplace_back("k" + std::to_string(key), "v");
    ASSERT_EQ(server.Post("/backend/v1/user-data/update", PublicWrite(many), token).status, 200);
    const auto refused =
        server.Post("/backend/v1/user-data/update", PublicWrite({{"k0", "changed"}, {"n1", "v"}, {"n2", "v"}}), token);
    EXPECT_EQ(refused.status, 400) << refused.text;
    EXPECT_EQ(Read(server, player, {"k0", "n1"}).Dump(),
              JsonValue::MakeObject({{"data", JsonValue::MakeObject({{"k0", "v"}})}}).Dump());
    // One key written again and one more make 64, which are kept; the refused write stepped no version.
    const auto taken = server.Post("/backend/v1/user-data/update", PublicWrite({{"k0", "w"}, {"n1", "v"}}), token);
    ASSERT_EQ(taken.status, 200) << taken.text;
    EXPECT_EQ(taken.body.Find("dataVersion")->AsInt(), 2);
}
