/*
 * Runs the curl HTTP client and the backend clients built on it against a live test server on
 * loopback, and against ports that fail on purpose. Answers are posted to the main thread, so a
 * test sends its requests, pumps the posted work with RunUntil until a callback sets its flag, and
 * then checks what the callback stored. The callbacks write to the test's own locals, which must
 * therefore outlive the wait.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/base/MainThread.h"
#include "net/BackendClient.h"
#include "net/CurlHttpClient.h"

namespace {

// ULVARO_TEST_SERVER must name the directory that holds the server's port file.
std::string ServerAddress() {
    std::ifstream file(std::string(std::getenv("ULVARO_TEST_SERVER")) + "/port");
    std::string port;
    std::getline(file, port);
    return "http://127.0.0.1:" + port;
}

/// A loopback port that takes connections and never answers.
class SilentPort {
public:
    // Listens but never accepts. The system completes the connection from the backlog, so a client
    // connects and sends normally and then waits for an answer that never comes.
    SilentPort() : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket, 16) != 0) {
            throw std::runtime_error("Cannot listen on loopback");
        }
        // The address was bound with port 0, which lets the system pick a free one, so the real
        // port has to be asked for.
        socklen_t length = sizeof address;
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { close(socket); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int socket;
    int port = 0;
};

class CurlHttpClientTest : public testing::Test {
protected:
    CurlHttpClientTest() { Engine::MainThread::Reset(); }

    /// Hands over what has arrived, as the game's fixed step does, until `done` or a few seconds pass.
    void RunUntil(const bool& done) {
        // A steady clock keeps the limit right if the system time changes. Running out of time is
        // not reported here; the caller's own checks then fail. The flag needs no lock, because
        // callbacks run inside RunPosted on this same thread.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < until) {
            Engine::MainThread::RunPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

}  // namespace

TEST_F(CurlHttpClientTest, AnswersComeOnTheMainThreadAndNeverInsideTheCall) {
    Net::CurlHttpClient http;
    bool done = false;
    Engine::HttpResponse answer;
    http.Send({.method = "POST", .url = ServerAddress() + "/backend/v1/login", .headers = {}, .body = "{}"},
              [&](const Engine::HttpResponse& response) {
                  EXPECT_TRUE(Engine::MainThread::IsCurrent());
                  answer = response;
                  done = true;
              });
    // Nothing has been pumped yet, so even an answer that has already arrived must not have been
    // handed over.
    EXPECT_FALSE(done);
    RunUntil(done);
    // An error status is still an answer: it arrives with its body, and the request no longer
    // counts as in flight.
    EXPECT_EQ(answer.status, 400);
    EXPECT_NE(answer.body.find("\"code\""), std::string::npos);
    EXPECT_EQ(http.InFlight(), 0);
}

// The silent port accepts the connection, so the connect limit does not help there and the total
// limit has to end the request. The other request counts on nothing listening on loopback port 9.
TEST_F(CurlHttpClientTest, AServerThatNeverAnswersOrIsNotThereFailsTheRequestInTime) {
    const SilentPort silent;
    Net::CurlHttpClient http({.connectSeconds = 1, .totalSeconds = 1});
    bool silentDone = false;
    bool closedDone = false;
    Engine::HttpResponse silentAnswer;
    Engine::HttpResponse closedAnswer;
    http.Send({.url = silent.Address()}, [&](const Engine::HttpResponse& response) {
        silentAnswer = response;
        silentDone = true;
    });
    http.Send({.url = "http://127.0.0.1:9/"}, [&](const Engine::HttpResponse& response) {
        closedAnswer = response;
        closedDone = true;
    });
    RunUntil(silentDone);
    RunUntil(closedDone);
    EXPECT_FALSE(silentAnswer.Succeeded());
    EXPECT_FALSE(silentAnswer.failure.empty());
    EXPECT_FALSE(closedAnswer.failure.empty());
}

// Sends the same login that is answered with an error body in the first test, which is longer than
// the 16 bytes allowed here.
TEST_F(CurlHttpClientTest, AnAnswerPastItsLimitFails) {
    Net::CurlHttpClient http({.maxAnswerBytes = 16});
    bool done = false;
    Engine::HttpResponse answer;
    http.Send({.method = "POST", .url = ServerAddress() + "/backend/v1/login", .headers = {}, .body = "{}"},
              [&](const Engine::HttpResponse& response) {
                  answer = response;
                  done = true;
              });
    RunUntil(done);
    EXPECT_EQ(answer.failure, "The answer is too large");
}

TEST_F(CurlHttpClientTest, ABearerTokenGoesOnlyToLoopbackOrOverHttps) {
    EXPECT_TRUE(Net::MayCarrySecret("http://127.0.0.1:47300/backend"));
    EXPECT_TRUE(Net::MayCarrySecret("http://localhost/x"));
    EXPECT_TRUE(Net::MayCarrySecret("http://[::1]:80/x"));
    EXPECT_TRUE(Net::MayCarrySecret("https://games.example/x"));
    EXPECT_FALSE(Net::MayCarrySecret("http://games.example/x"));
    EXPECT_FALSE(Net::MayCarrySecret("http://127.0.0.1.example/x"));
    EXPECT_FALSE(Net::MayCarrySecret("http://user@games.example/x"));
}

// All calls are made at once, without waiting for the login, and must still be answered in the
// order they were made, failures included. The last callback alone sets the flag, so the wait
// covers those before it.
TEST_F(CurlHttpClientTest, TheBackendClientLogsInAndSendsItsCallsInOrder) {
    const auto http = std::make_shared<Net::CurlHttpClient>();
    Net::BackendClient backend(http, ServerAddress());
    std::vector<std::string> order;
    bool done = false;
    backend.LoginWithDevice("client-test-device-key-1", true, [&](const auto& result) {
        // A failed ASSERT leaves just this callback. The login is then missing from the order, and
        // the comparison at the end fails as well.
        ASSERT_TRUE(result.Succeeded()) << result.failure;
        order.emplace_back("login");
    });
    // A fresh account's rank is 0, which the server holds, and keeps.
    backend.UpdateUserData({{"dp_r", "0"}}, [&](const auto& result) {
        EXPECT_TRUE(result.Succeeded()) << result.failure;
        order.emplace_back("update");
    });
    // Another route in turn: a ticket for a duel against a bot, which no search of this player's led to.
    backend.CallRoute("duels/bot/ticket", R"({"gameId":"GameClientTest"})", [&](const auto& result) {
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.code, 1040);
        order.emplace_back("no ticket");
    });
    // A route that climbs out of its place fails, but its callback still waits for its turn
    // between its neighbours.
    backend.CallRoute("../login", "{}", [&](const auto& result) {
        EXPECT_FALSE(result.Succeeded());
        order.emplace_back("no route");
    });
    backend.UpdateUserData({{"dp_r", "-5"}}, [&](const auto& result) {
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.code, 1000);
        order.emplace_back("refused");
    });
    backend.GetServerTime([&](const auto& result) {
        EXPECT_TRUE(result.Succeeded()) << result.failure;
        order.emplace_back("time");
        done = true;
    });
    RunUntil(done);
    EXPECT_EQ(order, (std::vector<std::string>{"login", "update", "no ticket", "no route", "refused", "time"}));
}

TEST_F(CurlHttpClientTest, ANameIsCheckedBeforeItIsSentAndTheServerMasksListedWords) {
    const auto http = std::make_shared<Net::CurlHttpClient>();
    Net::BackendClient backend(http, ServerAddress());
    std::vector<std::string> order;
    bool done = false;
    backend.LoginWithDevice("client-test-device-key-2", true, [&](const auto&) { order.emplace_back("login"); });
    // Markup in a name never leaves the game, and its refusal comes in its turn.
    backend.UpdateUserData({{"dp_u", "<color=#FF0000>Red"}}, [&](const auto& result) {
        EXPECT_FALSE(result.Succeeded());
        order.emplace_back("refused");
    });
    backend.CheckUsername("Marlin of the Client Test", [&](const auto& result) {
        ASSERT_TRUE(result.Succeeded()) << result.failure;
        EXPECT_TRUE(*result.value);
        order.emplace_back("checked");
        done = true;
    });
    // Three calls have been made, yet only the login is under way; the others wait for it.
    EXPECT_EQ(http->InFlight(), 1);
    RunUntil(done);
    EXPECT_EQ(order, (std::vector<std::string>{"login", "refused", "checked"}));

    Net::ProfanityClient profanity(http, ServerAddress());
    std::string reply;
    // The flag is still set from the name check, and without this the next wait would return at
    // once.
    done = false;
    profanity.Check("Big Shit & <Kraken>", [&](const Engine::HttpResponse& response) {
        EXPECT_TRUE(response.Succeeded()) << response.failure;
        reply = response.body;
        done = true;
    });
    RunUntil(done);
    // The listed word becomes as many asterisks as it has letters, and the markup characters come
    // back escaped, since the reply is XML.
    EXPECT_NE(reply.find("<result>Big **** &amp; &lt;Kraken&gt;</result>"), std::string::npos) << reply;
}
