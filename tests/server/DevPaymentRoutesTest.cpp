/*
 * Exercises the developer payment routes: requests go over HTTP to the test server, and the
 * answer's status and the player's ledger show what became of them. A case usually takes a new
 * player's token, sends messages or installation requests with it, and reads the ledger back with
 * the same token. Two cases run inside the test process instead: the one that needs a request from
 * another machine, and the one that reads outcome settings from JSON.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "TestServer.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/payments/DevPaymentRoutes.h"
#include "server/store/Database.h"
#include "wire/Payments.h"

using Engine::JsonValue;

namespace {

JsonValue Sms(const std::string& code, const std::string& message) {
    return JsonValue::MakeObject({{"code", code}, {"message", message}});
}

// Uses EXPECT because GoogleTest's ASSERT macros do not compile in a function that returns a
// value. After a refusal the body is therefore still read.
Wire::Payments::Ledger LedgerOf(const TestServer& server, const std::string& token) {
    const auto answer = server.Send("GET", "/dev/payments/ledger", "", token);
    EXPECT_EQ(answer.status, 200) << answer.text;
    return Wire::Payments::Ledger::Read(answer.body);
}

}  // namespace

TEST(DevPayments, ServeTheirCodesToAnyCallerOnThisMachine) {
    const auto answer = TestServer().Send("GET", "/dev/payments/sms-codes");
    ASSERT_EQ(answer.status, 200) << answer.text;
    const auto list = Wire::Payments::SmsCodeList::Read(answer.body);
    ASSERT_EQ(list.codes.size(), 4U);
    EXPECT_EQ(list.codes[0].code, "U50");
    EXPECT_EQ(list.codes[0].amount, 50);
}

TEST(DevPayments, ChargeOnlyTheMessagesThatTheServiceAnswersWithSuccess) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    struct Case {
        std::string code;
        std::optional<std::string> reply;
    };
    // A reply of "Success" is charged; another reply, or none (nullopt), is recorded without a
    // charge. So U50 and U10 count, 50 + 10 = 60, while the ledger still grows to four entries.
    const Case cases[] = {{"U50", "Success"}, {"U10", "Success"}, {"U5", "Insufficient balance"}, {"U3", std::nullopt}};
    int sent = 0;
    for (const Case& each : cases) {
        // The messages are numbered 1|4 to 4|4: the part number goes up before it is used, and the
        // total stays 4.
        const auto answer =
            server.Post("/dev/payments/sms", Sms(each.code, "Ulvaro SMSUnit:" + std::to_string(++sent) + "|4"), token);
        ASSERT_EQ(answer.status, 200) << answer.text;
        const auto reply = Wire::Payments::SmsReply::Read(answer.body);
        EXPECT_EQ(reply.reply, each.reply) << each.code;
    }
    const auto ledger = LedgerOf(server, token);
    ASSERT_EQ(ledger.entries.size(), 4U);
    EXPECT_EQ(ledger.charged, 60);
    EXPECT_EQ(ledger.entries[0].message, "Ulvaro SMSUnit:1|4");
    EXPECT_TRUE(ledger.entries[1].charged);
    EXPECT_FALSE(ledger.entries[2].charged);
    EXPECT_FALSE(ledger.entries[3].reply.has_value());
    // Another device's ledger is its own.
    EXPECT_EQ(LedgerOf(server, server.NewPlayer()).entries.size(), 0U);
}

TEST(DevPayments, RefuseWhatDoesNotReadAndLeaveTheLedgerAlone) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    // One good charge beforehand gives the ledger something to lose: the check at the end expects
    // exactly this entry and 10 charged, so an added entry and a wiped ledger would both show.
    ASSERT_EQ(server.Post("/dev/payments/sms", Sms("U10", "Ulvaro SMSUnit:1|1"), token).status, 200);
    struct Case {
        std::string body;
        std::string token;
        int status;
    };
    const std::string good = Sms("U10", "Ulvaro SMSUnit:1|1").Dump();
    // The 401 rows carry a good body, so the token alone decides them. With the right token, parts
    // must count from 1 up to the total: 0|1, 2|1, the zero-led 01|2 and the missing total of 1|
    // get 400. U7 is well formed but not offered, hence 404, while the quote in U1'0 spoils the
    // code itself, hence 400. The padded body runs past 5000 bytes and gets 413.
    const Case cases[] = {
        {good, "", 401},
        {good, std::string(43, 'A'), 401},
        {good, "short", 401},
        {Sms("U7", "Ulvaro SMSUnit:1|1").Dump(), token, 404},
        {Sms("U10", "Ulvaro SMSUnit:0|1").Dump(), token, 400},
        {Sms("U10", "Ulvaro SMSUnit:2|1").Dump(), token, 400},
        {Sms("U10", "Ulvaro SMSUnit:01|2").Dump(), token, 400},
        {Sms("U10", "Ulvaro SMSUnit:1|").Dump(), token, 400},
        {Sms("U10", "Pay me").Dump(), token, 400},
        {Sms("U1'0", "Ulvaro SMSUnit:1|1").Dump(), token, 400},
        {R"({"code": "U10"})", token, 400},
        {R"({"code": 10, "message": "Ulvaro SMSUnit:1|1"})", token, 400},
        {"not json", token, 400},
        {"[]", token, 400},
        {R"({"code": "U10", "message": "Ulvaro SMSUnit:1|1", "pad": ")" + std::string(5000, 'x') + R"("})", token, 413},
    };
    for (const Case& each : cases) {
        const auto answer = server.Post("/dev/payments/sms", each.body, each.token);
        EXPECT_EQ(answer.status, each.status) << each.body.substr(0, 80);
        // No answer, whatever its status, may repeat the player's token.
        EXPECT_EQ(answer.text.find(token), std::string::npos);
    }
    for (const std::string path : {"/dev/payments/install", "/dev/payments/install/cancel"}) {
        EXPECT_EQ(server.Post(path, std::string("{}")).status, 401) << path;
    }
    EXPECT_EQ(server.Send("GET", "/dev/payments/ledger").status, 401);
    const auto ledger = LedgerOf(server, token);
    EXPECT_EQ(ledger.entries.size(), 1U);
    EXPECT_EQ(ledger.charged, 10);
}

TEST(DevPayments, RecordTheInstallationOfTheServicesApp) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    EXPECT_EQ(server.Post("/dev/payments/install", std::string("{}"), token).status, 200);
    EXPECT_EQ(server.Post("/dev/payments/install/cancel", std::string("{}"), token).status, 200);
    const auto ledger = LedgerOf(server, token);
    // Installing and cancelling are entries in the same ledger as messages, in the order they
    // came; they differ by kind and add nothing to the sum charged.
    ASSERT_EQ(ledger.entries.size(), 2U);
    EXPECT_EQ(ledger.entries[0].kind, "install");
    EXPECT_EQ(ledger.entries[1].kind, "cancel");
    EXPECT_EQ(ledger.charged, 0);
}

// Builds the routes and router in the test because the request's origin has to be set by hand. The
// requests carry no token, yet the answer is 403 and not the 401 that a tokenless ledger request
// gets from this machine, so the caller's machine is checked before the token.
TEST(DevPayments, AnswerNoCallerFromAnotherMachine) {
    const auto database = OpenTestDatabase();
    const Server::Clock clock;
    Server::Accounts accounts(*database, clock);
    Server::DevPaymentRoutes routes(*database, clock, accounts, Server::DefaultDevSmsOutcomes());
    Server::Router router;
    routes.AddTo(router);
    for (const auto& [method, path] :
         {std::pair{"GET", "/dev/payments/sms-codes"}, std::pair{"POST", "/dev/payments/sms"},
          std::pair{"GET", "/dev/payments/ledger"}}) {
        const Server::Request request{.method = method, .path = path, .remote = "192.0.2.7", .fromLoopback = false};
        EXPECT_EQ(router.Handle(request).status, 403) << path;
    }
}

TEST(DevPayments, ReadTheirOutcomesFromTheSettings) {
    const auto outcomes = Server::ReadDevSmsOutcomes(JsonValue::Parse(
        R"({"codes": [{"code": "A1", "amount": 7, "reply": "Success"}, {"code": "B2", "amount": 2, "reply": null}]})"));
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].reply, "Success");
    EXPECT_EQ(outcomes[0].afterSeconds, 1);
    EXPECT_FALSE(outcomes[1].reply.has_value());
    for (const std::string bad : {R"({"codes": []})", R"({"codes": [{"code": "A1", "amount": 0}]})",
                                  R"({"codes": [{"code": "A1", "amount": 1}, {"code": "A1", "amount": 2}]})",
                                  R"({"codes": [{"code": "A 1", "amount": 1}]})"}) {
        EXPECT_THROW(Server::ReadDevSmsOutcomes(JsonValue::Parse(bad)), Wire::Invalid) << bad;
    }
}

TEST(DevPayments, RandomBadRequestsAreAllRefusedAndChargeNothing) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    // ULVARO_SOAK sets the number of rounds for a longer run; without it there are 200. std::stoi
    // throws on text that is no number, which fails the test.
    const char* asked = std::getenv("ULVARO_SOAK");
    const int rounds = asked != nullptr ? std::stoi(asked) : 200;
    std::mt19937 random(5);
    // Gives an index from 0 to count - 1. The count must not be 0, or the subtraction would wrap
    // to the largest std::size_t.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const std::string goodBody = Sms("U50", "Ulvaro SMSUnit:1|1").Dump();
    const std::string junk = "{}[]\":,|0123456789abcU SMSUnit-\\";
    const std::string tokens[] = {"", "short", std::string(43, 'A'), token + "x", "Bearer", std::string(44, '-')};
    const std::pair<std::string, std::string> routes[] = {{"POST", "/dev/payments/sms"},
                                                          {"POST", "/dev/payments/install"},
                                                          {"POST", "/dev/payments/install/cancel"},
                                                          {"GET", "/dev/payments/ledger"},
                                                          {"PUT", "/dev/payments/sms"},
                                                          {"POST", "/dev/payments/sms-codes"},
                                                          {"POST", "/dev/payments/sms/../ledger"}};
    for (int round = 0; round < rounds; ++round) {
        const auto& [method, path] = routes[pick(std::size(routes))];
        std::string body = goodBody;
        // With the right token, the body is damaged until it cannot be read as a message to charge.
        const bool withToken = pick(2) == 0 && method == "POST" && path == "/dev/payments/sms";
        if (withToken) {
            const std::size_t damage = 1 + pick(4);
            // The damage may miss: two hits can fall on one place, and a drawn character may equal
            // the one it replaces. That is why the body is read again below before it is sent.
            for (std::size_t i = 0; i < damage; ++i)
                body[pick(body.size())] = junk[pick(junk.size())];
            try {
                Wire::Payments::SmsRequest::Read(JsonValue::Parse(body));
                continue;  // Still a good message.
            } catch (const std::exception&) {
            }
        }
        // Without the right token the body is left good, so the refusal has to come from the
        // token, the method or the path.
        const auto answer = server.Send(method, path, body, withToken ? token : tokens[pick(std::size(tokens))]);
        ASSERT_GE(answer.status, 400) << method << " " << path << " " << body;
        ASSERT_LT(answer.status, 500) << method << " " << path << " " << body;
    }
    EXPECT_TRUE(server.Answers());
    EXPECT_EQ(LedgerOf(server, token).entries.size(), 0U);
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    ASSERT_NE(folder, nullptr);
    std::ifstream log(std::string(folder) + "/log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(text.find(token), std::string::npos);
}
