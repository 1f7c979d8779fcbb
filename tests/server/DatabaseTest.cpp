/*
 * Runs the store directly, without a server, and checks that a transaction is kept when its
 * callback returns and leaves nothing when the callback throws. Each test derives its keys from a
 * new device id and counts only the rows that begin with it, so other rows in the table do not
 * disturb the numbers.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestServer.h"
#include "server/store/Database.h"

namespace {

// The callback hands the count out through the captured variable. COUNT(*) gives a row even when
// no key matches, so the result can be followed at once.
std::int64_t CountTitleKeys(Server::Database& database, const std::string& prefix) {
    std::int64_t count = 0;
    database.Transact([&](Server::Sql& sql) {
        count = Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM title_data WHERE key LIKE ?", {prefix + "%"}));
    });
    return count;
}

}  // namespace

TEST(Database, TransactionsFromManyThreadsEachStandOrFallAlone) {
    const auto database = OpenTestDatabase();
    const std::string prefix = NewDeviceId().substr(0, 10) + "_";
    constexpr int kThreads = 16;
    constexpr int kEach = 20;
    // Atomic, because all the threads add to it.
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it; the rest may be
        // references, as the threads are joined before those variables go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string key = prefix + std::to_string(t) + "_" + std::to_string(i);
                // `Transact` passes the callback's exception on, and one that left a thread's
                // function would end the whole program.
                try {
                    database->Transact([&](Server::Sql& sql) {
                        sql.Execute("INSERT INTO title_data (key, value) VALUES (?, ?)", {key, "kept"});
                        // Every third one changes its mind after writing, and must leave nothing behind.
                        if (i % 3 == 0)
                            throw std::runtime_error("taken back");
                    });
                } catch (const std::runtime_error&) {
                    ++refused;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Of i = 0 to 19, seven are multiples of three (0, 3, ... 18). That makes 16 * 7 = 112 taken
    // back and 16 * 13 = 208 kept.
    EXPECT_EQ(refused, kThreads * 7);
    EXPECT_EQ(CountTitleKeys(*database, prefix), kThreads * (kEach - 7));
}

TEST(Database, AStatementThatFailsIsAStoreErrorAndTheStoreGoesOn) {
    const auto database = OpenTestDatabase();
    EXPECT_THROW(database->Transact([](Server::Sql& sql) { sql.Execute("INSERT INTO no_such_table VALUES (?)", {1}); }),
                 Server::StoreError);
    const std::string key = NewDeviceId().substr(0, 12);
    // A plain write after the failure shows that the database can still be used.
    database->Transact([&](Server::Sql& sql) {
        sql.Execute("INSERT INTO title_data (key, value) VALUES (?, ?)", {key, "x"});
    });
    EXPECT_EQ(CountTitleKeys(*database, key), 1);
}

TEST(Database, AStatementRunsAgainAfterTheTransactionsAroundItFailed) {
    const auto database = OpenTestDatabase();
    const std::string prefix = NewDeviceId().substr(0, 10) + "_";
    // Every call runs the same SQL text with another key, so one statement goes through success,
    // rollback and failure in turn.
    const auto insert = [&](const std::string& key, bool takeBack) {
        database->Transact([&](Server::Sql& sql) {
            sql.Execute("INSERT INTO title_data (key, value) VALUES (?, ?)", {prefix + key, "kept"});
            if (takeBack)
                throw std::runtime_error("taken back");
        });
    };
    // First run inside a transaction that is rolled back, then in one that commits.
    EXPECT_THROW(insert("a", true), std::runtime_error);
    insert("b", false);
    // The same statement failing at its run (the key is taken), and then running again.
    EXPECT_THROW(insert("b", false), Server::StoreError);
    insert("c", false);
    // A statement that never reads fails alike each time, and leaves the others running.
    for (int i = 0; i < 2; ++i) {
        // Four placeholders are given a single value. The second round must fail with the same
        // error as the first.
        EXPECT_THROW(database->Transact(
                         [](Server::Sql& sql) { sql.Execute("INSERT INTO title_data VALUES (?, ?, ?, ?)", {1}); }),
                     Server::StoreError);
    }
    insert("d", false);
    std::int64_t read = 0;
    database->Read([&](Server::Sql& sql) {
        read = Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM title_data WHERE key LIKE ?", {prefix + "%"}));
    });
    // "b", "c" and "d" remain: "a" was rolled back and the second "b" refused. `Read` and
    // `Transact` must both see these three.
    EXPECT_EQ(read, 3);
    EXPECT_EQ(CountTitleKeys(*database, prefix), 3);
}
