#include <gtest/gtest.h>
#include <sys/wait.h>

#include <pqxx/pqxx>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "RoomClient.h"
#include "TestServer.h"
#include "support/ServerProcess.h"

namespace {

/// The words of the unit's ExecStart line.
std::vector<std::string> UnitCommand(const std::filesystem::path& unit) {
    std::ifstream in(unit);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("ExecStart=")) {
            std::istringstream words(line.substr(10));
            std::vector<std::string> command;
            for (std::string word; words >> word;)
                command.push_back(word);
            return command;
        }
    }
    return {};
}

/// The value of one line of a scrape, or -1 where the scrape has no such line.
double Sample(const std::string& scrape, const std::string& series) {
    std::istringstream lines(scrape);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(series + " "))
            return std::stod(line.substr(series.size() + 1));
    }
    return -1;
}

}  // namespace

TEST(Operator, TheUnitsCommandServesHealthReadinessAndMetricsThatMoveAndTellWhenTheStoreIsGone) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::filesystem::path folder = fixture / ("operator-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    // The unit's own command line and settings, with the program, folders and words of this build in place of the
    // installed ones, and a free port.
    std::vector<std::string> command = UnitCommand(ULVARO_UNIT);
    ASSERT_GE(command.size(), 5U);
    EXPECT_EQ(command[1], "--config");
    EXPECT_EQ(command[3], "--data-dir");
    command[0] = ServerProcess::FirstLine(fixture / "server");
    std::string settings = ReadWhole(ULVARO_SETTINGS);
    settings = std::regex_replace(settings, std::regex(R"("profanityWords": "[^"]*")"),
                                  std::string(R"("profanityWords": ")") + ULVARO_WORDS + "\"");
    std::ofstream(folder / "server.json") << settings;
    command[2] = (folder / "server.json").string();
    command[4] = (folder / "data").string();
    // On PostgreSQL, a database of its own, which the test can take away.
    std::string cluster;
    std::string database;
    if (std::filesystem::exists(fixture / "database")) {
        cluster = ServerProcess::FirstLine(fixture / "database");
        database = "operator_" + std::to_string(getpid());
        pqxx::connection admin(cluster);
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + database);
        command.insert(command.end(), {"--database", cluster.substr(0, cluster.rfind('/') + 1) + database});
    }
    command.insert(command.end(), {"--listen", "127.0.0.1:0", "--port-file", (folder / "port").string()});
    // The test's link answers no ping while the store is taken away, which takes seconds on a busy machine; the link
    // must end with the server's stop, not by its silence.
    command.insert(command.end(), {"--realtime-silence-ms", "600000"});
    const pid_t pid = ServerProcess::Start(command, folder / "errors", folder / "port");
    // Whatever fails below, the server does not outlive the test.
    const std::unique_ptr<const pid_t, void (*)(const pid_t*)> stop(&pid, [](const pid_t* running) {
        if (kill(*running, 0) == 0) {
            kill(*running, SIGKILL);
            waitpid(*running, nullptr, 0);
        }
    });
    setenv("ULVARO_TEST_SERVER", folder.c_str(), 1);
    const TestServer server;

    EXPECT_EQ(server.Send("GET", "/health").status, 200);
    EXPECT_EQ(server.Send("GET", "/ready").status, 200);
    const std::string raw = server.SendRaw("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_NE(raw.find("Content-Type: text/plain; version=0.0.4"), std::string::npos) << raw.substr(0, 300);
    const std::string logins = R"(ulvaro_http_requests_total{route="/backend/v1/login",status="200"})";
    const std::string took = R"(ulvaro_http_request_duration_seconds_count{route="/backend/v1/login"})";
    const std::string before = server.Send("GET", "/metrics").text;
    EXPECT_EQ(Sample(before, logins), -1) << "no login yet";
    EXPECT_EQ(Sample(before, "ulvaro_database_links"), 0);

    // Two logins and a database link later, the counts have moved, and no player is named.
    const std::string token = server.NewPlayer();
    server.NewPlayer();
    RoomClient link(server.Port(), token, "/database/v1");
    link.Send(Engine::JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}));
    link.Expect("signedIn");
    const std::string after = server.Send("GET", "/metrics").text;
    EXPECT_EQ(Sample(after, logins), 2);
    EXPECT_EQ(Sample(after, took), 2);
    EXPECT_EQ(Sample(after, "ulvaro_database_links"), 1);
    EXPECT_GE(Sample(after, R"(ulvaro_http_requests_total{route="/metrics",status="200"})"), 2);
    EXPECT_EQ(after.find(token), std::string::npos);
    EXPECT_EQ(Sample(after, "ulvaro_store_errors_total"), 0);
    link.Close();

    // A link still open when the server stops ends with it, and says so.
    RoomClient open(server.Port(), token, "/database/v1");
    open.Send(Engine::JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}));
    open.Expect("signedIn");

    // The store goes: the process still answers, but is no longer ready.
    if (database.empty()) {
        std::filesystem::remove_all(folder / "data");
    } else {
        pqxx::connection admin(cluster);
        pqxx::nontransaction(admin).exec("DROP DATABASE " + database + " WITH (FORCE)");
    }
    EXPECT_EQ(server.Send("GET", "/health").status, 200);
    EXPECT_EQ(server.Send("GET", "/ready").status, 503);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Every line of the log starts with its UTC time and its level.
    const std::string log = ReadWhole((folder / "errors").string());
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(
            std::regex_search(line, std::regex(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (info|warning|error): )")))
            << line;
    }
    EXPECT_GT(count, 3);
    EXPECT_NE(log.find("Database: link 1 ended: closed by the player"), std::string::npos) << log;
    EXPECT_NE(log.find("Database: link 2 ended: server stop"), std::string::npos) << log;
    std::filesystem::remove_all(folder);
}
