/*
 * Checks that player events which were waiting when a client was destroyed are kept in a file and
 * sent once by the next client. HeldHttp stands in for the network: it queues requests until the
 * test answers the oldest, so the test decides how far the sending gets. Each answer also runs the
 * main thread's posted work, which may put the next request in the queue.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/MainThread.h"
#include "engine/storage/JsonValue.h"
#include "net/BackendClient.h"

namespace {

/// Keeps every request until the test answers it.
class HeldHttp final : public Engine::HttpClient {
public:
    struct Held {
        Engine::HttpRequest request;
        std::function<void(const Engine::HttpResponse&)> done;
    };

    void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) override {
        held.push_back({std::move(request), std::move(done)});
    }
    int InFlight() const override { return static_cast<int>(held.size()); }
    void AwaitAnswers(double) override {}

    /// Answers the oldest request, and runs what that posts.
    Engine::HttpRequest Answer(const std::string& body) {
        if (held.empty()) {
            ADD_FAILURE() << "nothing was sent";
            return {};
        }
        // The request leaves the queue before its callback runs, because the callback may send
        // again and so change `held`.
        Held answered = std::move(held.front());
        held.erase(held.begin());
        answered.done({.status = 200, .body = body, .failure = {}});
        Engine::MainThread::RunPosted();
        return answered.request;
    }

    std::vector<Held> held;
};

constexpr const char* kLogin =
    R"({"playerId":"0123456789ABCDEF","token":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA","newlyCreated":false,"userData":{}})";

// Falls back to the whole body when there is no event name, so that a failed comparison shows what
// was sent instead.
std::string EventName(const Engine::HttpRequest& request) {
    if (request.body.empty())
        return "";
    const Engine::JsonValue body = Engine::JsonValue::Parse(request.body);
    return body.Find("eventName") ? body.Find("eventName")->AsText() : request.body;
}

}  // namespace

TEST(UnsentEvents, EventsStillWaitingWhenTheGameQuitsGoAfterTheNextLoginOnce) {
    Engine::MainThread::Reset();
    const std::string folder = std::filesystem::temp_directory_path() / ("unsent-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/unsent-events.jsonl";
    {
        // This block is the first run of the game; its end destroys the client with two events
        // unsent.
        auto http = std::make_shared<HeldHttp>();
        Net::BackendClient backend(http, "http://127.0.0.1:1", file);
        backend.LoginWithDevice("device", true, {});
        http->Answer(kLogin);
        for (const char* name : {"earn", "spend", "settings"})
            backend.WritePlayerEvent(name, R"({"Amount":"5"})", {});
        // The first is on its way when the game quits; the two behind it are not.
        ASSERT_EQ(http->held.size(), 1U);
    }
    std::ifstream kept(file);
    ASSERT_TRUE(kept) << "nothing was kept";

    auto http = std::make_shared<HeldHttp>();
    {
        Net::BackendClient backend(http, "http://127.0.0.1:1", file);
        // This is asked before the login, and Answer() takes the oldest request first, so the
        // replies below must come in the same order.
        backend.GetTitleData({"minVersionAndroid"}, {});
        backend.LoginWithDevice("device", true, {});
        http->Answer(R"({"data":{}})");
        http->Answer(kLogin);
        // They go after what was asked before them, with the new login's token.
        const Engine::HttpRequest spend = http->Answer("{}");
        EXPECT_EQ(EventName(spend), "spend");
        ASSERT_EQ(spend.headers.size(), 1U);
        EXPECT_EQ(spend.headers[0].second, "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        EXPECT_EQ(EventName(http->Answer("{}")), "settings");
        // "earn" is not sent again, since it had already gone out in the first run.
        EXPECT_TRUE(http->held.empty());
    }
    // Sent, they are not kept for a third run.
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove_all(folder);
}
