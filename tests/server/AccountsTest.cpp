#include <gtest/gtest.h>

#include "TestServer.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/store/Database.h"

namespace {

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

class AccountsTest : public testing::Test {
protected:
    AccountsTest() { clock.Fix(1'000 * kDay); }

    std::string LogIn() {
        const auto reply = accounts.Login({.deviceId = NewDeviceId()}, {.fromLoopback = true});
        return reply.token;
    }

    bool Accepts(const std::string& token) {
        try {
            accounts.Logins().Authenticate({.authorization = "Bearer " + token});
            return true;
        } catch (const Server::Refusal& refusal) {
            EXPECT_EQ(refusal.status, 401);
            return false;
        }
    }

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
    clock.Fix(1'089 * kDay);
    EXPECT_FALSE(Accepts(token));
    // And it stays lapsed.
    clock.Fix(1'058 * kDay);
    EXPECT_FALSE(Accepts(token));
}

TEST_F(AccountsTest, ATokenInUseLapsesNinetyDaysAfterItWasIssued) {
    const std::string token = LogIn();
    for (int day = 1'010; day <= 1'090; day += 10) {
        clock.Fix(day * kDay);
        EXPECT_TRUE(Accepts(token)) << day;
    }
    clock.Fix(1'091 * kDay);
    EXPECT_FALSE(Accepts(token));
}

TEST_F(AccountsTest, OnlyABearerTokenOfTheRightShapeIsLookedUp) {
    const std::string token = LogIn();
    EXPECT_TRUE(Accepts(token));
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
    for (int i = 0; i < Server::Accounts::kCreationsPerHour; ++i)
        accounts.Login({.deviceId = NewDeviceId()}, distant);
    EXPECT_THROW(accounts.Login({.deviceId = NewDeviceId()}, distant), Server::Refusal);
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
        for (std::size_t i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(Accepts(tokens[i]), i + kept >= tokens.size()) << "login " << login << ", token " << i;
    }
}
