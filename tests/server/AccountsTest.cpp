/*
 * Logs devices in against a test database and checks how the returned bearer tokens, the stored
 * sessions and the limit on new accounts behave. Time comes from a clock that the tests set by
 * hand, so they state each expiry exactly and never wait. A login yields a token, and
 * authenticating with that token later shows whether its session still stands. Two later tests put
 * a failing store under the login and send logins from many threads at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/store/Database.h"

namespace {

// A day in the clock's unit, milliseconds. It is 64 bits wide because a product such as 1'000 *
// kDay, 86,400,000,000, overflows 32 bits.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;

// GoogleTest builds a new fixture for each test, so each starts at day 1000 whatever the one
// before did to the clock.
class AccountsTest : public testing::Test {
protected:
    AccountsTest() { clock.Fix(1'000 * kDay); }

    std::string LogIn() {
        const auto reply = accounts.Login({.deviceId = NewDeviceId()}, {.fromLoopback = true});
        return reply.token;
    }

    // Asking is itself a use of the token: a true answer puts off its lapse, so the order of calls
    // matters. Only a refusal gives false, and one with a status other than 401 also fails the
    // test. Any other exception passes through.
    bool Accepts(const std::string& token) {
        try {
            accounts.Logins().Authenticate({.authorization = "Bearer " + token});
            return true;
        } catch (const Server::Refusal& refusal) {
            EXPECT_EQ(refusal.status, 401);
            return false;
        }
    }

    // Declared ahead of accounts, which is built from the database and the clock: members are
    // constructed in this order and destroyed in the reverse.
    std::unique_ptr<Server::Database> database = OpenTestDatabase();
    Server::Clock clock;
    Server::Accounts accounts{*database, clock};
};

}  // namespace

TEST_F(AccountsTest, ATokenLapsesThirtyDaysAfterItsLastUse) {
    const std::string token = LogIn();
    clock.Fix(1'029 * kDay);
    EXPECT_TRUE(Accepts(token));
    // Used on day 1029, it lives until day 1059.
    clock.Fix(1'058 * kDay);
    EXPECT_TRUE(Accepts(token));
    // The last use was on day 1058, 31 days back. Only 89 days have passed since the login, so the
    // ninety-day limit plays no part here.
    clock.Fix(1'089 * kDay);
    EXPECT_FALSE(Accepts(token));
    // And it stays lapsed.
    clock.Fix(1'058 * kDay);
    // The same day on which the token was accepted above, so by its dates alone it would pass; the
    // refusal on day 1089 has to have ended it for good.
    EXPECT_FALSE(Accepts(token));
}

TEST_F(AccountsTest, ATokenInUseLapsesNinetyDaysAfterItWasIssued) {
    const std::string token = LogIn();
    // Steps of ten days stay well inside the thirty-day limit. The last, day 1090, is exactly
    // ninety days after the login and still passes.
    for (int day = 1'010; day <= 1'090; day += 10) {
        clock.Fix(day * kDay);
        EXPECT_TRUE(Accepts(token)) << day;
    }
    // Only a day after the last use, so age since issue alone can cause the refusal.
    clock.Fix(1'091 * kDay);
    EXPECT_FALSE(Accepts(token));
}

TEST_F(AccountsTest, OnlyABearerTokenOfTheRightShapeIsLookedUp) {
    const std::string token = LogIn();
    EXPECT_TRUE(Accepts(token));
    // In turn: no header, no scheme, the wrong scheme, a token one character too long, and a
    // scheme with no token. The token itself was just accepted, so the header's form is what gets
    // each refused.
    for (const std::string& header :
         {std::string(), token, "Basic " + token, "Bearer " + token + "x", std::string("Bearer ")}) {
        EXPECT_THROW(accounts.Logins().Authenticate({.authorization = header}), Server::Refusal) << header;
    }
}

TEST_F(AccountsTest, TheStoreKeepsNeitherTheTokenNorTheDeviceKey) {
    const std::string device = NewDeviceId();
    const std::string token = accounts.Login({.deviceId = device}, {.fromLoopback = true}).token;
    database->Transact([&](Server::Sql& sql) {
        for (const std::string table : {"credential", "session"}) {
            // Selecting every column brings a column added later under the check too. The search
            // is for a substring, so a secret inside a longer text is also found.
            for (const Server::SqlRow& row : sql.Query("SELECT * FROM " + table, {})) {
                for (const Server::SqlValue& value : row) {
                    if (const auto* text = std::get_if<std::string>(&value)) {
                        EXPECT_EQ(text->find(token), std::string::npos);
                        EXPECT_EQ(text->find(device), std::string::npos);
                    }
                }
            }
        }
    });
}

TEST_F(AccountsTest, AnAddressMakesAtMostThirtyAccountsAnHour) {
    const Server::Request distant{.remote = "192.0.2.7", .fromLoopback = false};
    // The clock stands still, so all these logins fall within one hour, and each new device id
    // calls for a new account.
    for (int i = 0; i < Server::Accounts::kCreationsPerHour; ++i)
        accounts.Login({.deviceId = NewDeviceId()}, distant);
    EXPECT_THROW(accounts.Login({.deviceId = NewDeviceId()}, distant), Server::Refusal);
    // Exactly one hour on, in milliseconds: the first moment at which the address may create
    // again.
    clock.Fix(1'000 * kDay + 3'600'000);
    EXPECT_NO_THROW(accounts.Login({.deviceId = NewDeviceId()}, distant));
}

TEST_F(AccountsTest, ADeviceKeepsItsFiveNewestSessions) {
    const std::string device = NewDeviceId();
    std::vector<std::string> tokens;
    for (int login = 0; login < 8; ++login) {
        // Each a moment after the one before, so that the newest are plain.
        clock.Fix(1'000 * kDay + std::int64_t{login} * 1'000);
        tokens.push_back(accounts.Login({.deviceId = device, .createAccount = true}, {.fromLoopback = true}).token);
        const std::size_t kept = std::min<std::size_t>(tokens.size(), Server::Sessions::kSessionsKept);
        // With five kept, after the eighth login i + 5 >= 8 holds from token 3 on, so tokens 0 to
        // 2 must be refused. Up to the fifth login, kept equals the size and all must pass.
        for (std::size_t i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(Accepts(tokens[i]), i + kept >= tokens.size()) << "login " << login << ", token " << i;
    }
}

namespace {

/// The store, but for a statement that removes sessions, which it fails as a store that went away would.
class StoreThatFailsTrims final : public Server::Database {
public:
    explicit StoreThatFailsTrims(Server::Database& store) : store(store) {}
    void Transact(const std::function<void(Server::Sql&)>& work) override {
        store.Transact([&](Server::Sql& sql) {
            // Wraps the real transaction's Sql, so a refused statement throws from inside that
            // transaction and the error leaves through the store's own Transact.
            Refusing refusing(sql);
            work(refusing);
        });
    }
    void Read(const std::function<void(Server::Sql&)>& work) override { store.Read(work); }
    std::vector<Server::SqlRow> WriteOne(std::string_view statement,
                                         std::initializer_list<Server::SqlValue> parameters) override {
        // Looks anywhere in the text, since a single statement can carry the delete within a
        // larger one.
        if (statement.find("DELETE FROM session") != std::string_view::npos)
            throw Server::StoreError("The store went away");
        return store.WriteOne(statement, parameters);
    }
    std::string_view Kind() const override { return store.Kind(); }

private:
    /// Takes every statement on to the store's own but one that deletes sessions.
    class Refusing final : public Server::Sql {
    public:
        explicit Refusing(Server::Sql& sql) : sql(sql) {}
        std::vector<Server::SqlRow> Query(std::string_view statement,
                                          std::initializer_list<Server::SqlValue> parameters) override {
            return sql.Query(statement, parameters);
        }
        std::int64_t Execute(std::string_view statement, std::initializer_list<Server::SqlValue> parameters) override {
            // Matches the opening words exactly, so the trim's SQL must keep this spelling for the
            // test to take effect.
            if (statement.starts_with("DELETE FROM session"))
                throw Server::StoreError("The store went away");
            return sql.Execute(statement, parameters);
        }
        std::int64_t ExecuteList(std::string_view statement, const std::vector<Server::SqlValue>& parameters) override {
            return sql.ExecuteList(statement, parameters);
        }
        bool WritesAtOnce() const override { return sql.WritesAtOnce(); }

    private:
        Server::Sql& sql;
    };

    Server::Database& store;
};

}  // namespace

// A login's session and the trim of the player's oldest are one: where the store fails the trim, the login fails whole,
// and the sessions that the player held stand as they were.
TEST_F(AccountsTest, ALoginWhoseTrimTheStoreFailsKeepsNoSessionAndRemovesNone) {
    if (database->Kind() == "PostgreSQL")
        GTEST_SKIP() << "PostgreSQL removes the oldest in the statement that adds the session, which fails whole";
    StoreThatFailsTrims failing(*database);
    // Shares the database and clock with accounts, so each sees the sessions that the other
    // leaves.
    Server::Accounts shaky{failing, clock};
    const std::string device = NewDeviceId();
    std::vector<std::string> tokens;
    // Fills the player's sessions exactly to the limit, so that the next login has to trim.
    for (int login = 0; login < Server::Sessions::kSessionsKept; ++login) {
        clock.Fix(1'000 * kDay + std::int64_t{login} * 1'000);
        tokens.push_back(accounts.Login({.deviceId = device, .createAccount = true}, {.fromLoopback = true}).token);
    }
    clock.Fix(1'000 * kDay + 10'000);
    EXPECT_THROW(shaky.Login({.deviceId = device}, {.fromLoopback = true}), Server::StoreError);
    for (const std::string& token : tokens)
        EXPECT_TRUE(Accepts(token));
    // The next login that the store lets through trims the oldest.
    EXPECT_TRUE(Accepts(accounts.Login({.deviceId = device}, {.fromLoopback = true}).token));
    EXPECT_FALSE(Accepts(tokens.front()));
    // Had the failed login left a session behind, this trim would have had to remove tokens[1] as
    // well as tokens[0].
    EXPECT_TRUE(Accepts(tokens[1]));
}

// Logins that come at once go to the store together: each still answers its own player with that player's user data,
// and the player's next login leaves it its newest sessions.
TEST_F(AccountsTest, LoginsAtOnceEachAnswerTheirOwnPlayerAndData) {
    constexpr int kDevices = 4;
    constexpr int kThreads = 16;
    constexpr int kLoginsEach = 6;
    std::vector<std::string> devices;
    std::vector<std::string> players;
    for (int device = 0; device < kDevices; ++device) {
        devices.push_back(NewDeviceId());
        players.push_back(
            accounts.Login({.deviceId = devices.back(), .createAccount = true}, {.fromLoopback = true}).playerId);
        database->Transact([&](Server::Sql& sql) {
            // A different shade for each player makes an answer that carries another player's data
            // show up.
            sql.Execute("INSERT INTO user_data (player_id, key, value, permission, updated_at) VALUES (?, ?, ?, ?, 0)",
                        {players.back(), "colour", "shade " + std::to_string(device), "Public"});
        });
    }
    std::vector<std::string> wrong;
    std::mutex guard;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop changes it while the threads
        // run.
        threads.emplace_back([&, thread] {
            for (int login = 0; login < kLoginsEach; ++login) {
                // Spreads the 96 logins evenly, 24 to a device, with different threads on the same
                // device.
                const int device = (thread + login) % kDevices;
                std::string seen;
                try {
                    const auto reply = accounts.Login({.deviceId = devices[device]}, {.fromLoopback = true});
                    const auto colour = reply.userData.find("colour");
                    if (reply.playerId != players[device] || colour == reply.userData.end() ||
                        colour->second.value != "shade " + std::to_string(device) ||
                        colour->second.permission != Wire::Backend::Permission::Public)
                        seen = "device " + std::to_string(device) + " answered player " + reply.playerId;
                } catch (const std::exception& failure) {
                    // An exception that left the thread's function would end the whole process, so
                    // it is kept as text and reported after the join.
                    seen = failure.what();
                }
                if (!seen.empty()) {
                    const std::scoped_lock lock(guard);
                    wrong.push_back(seen);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list. The threads have been joined, so no lock is needed.
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    // The logins above all share one clock time. A minute later, this one is plainly the newest
    // and must survive its own trim.
    clock.Fix(1'000 * kDay + 60'000);
    const std::string last = accounts.Login({.deviceId = devices[0]}, {.fromLoopback = true}).token;
    EXPECT_TRUE(Accepts(last));
    database->Read([&](Server::Sql& sql) {
        EXPECT_EQ(Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM session WHERE player_id = ?", {players[0]})),
                  Server::Sessions::kSessionsKept);
    });
}
