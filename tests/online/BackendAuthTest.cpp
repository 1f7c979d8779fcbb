#include <vector>

#include "OnlineStandIns.h"
#include "engine/services/Backend.h"
#include "online/backend/BackendAuth.h"
#include "support/EngineTest.h"

namespace {

/// A server that answers, but whose store cannot log anyone in for its first few tries.
class RecoveringBackend final : public QuietBackend {
public:
    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin> done) override {
        tries.push_back(clock);
        if (static_cast<int>(tries.size()) <= failures) {
            done({.value = std::nullopt, .failure = "The server answered 503", .code = 0});
            return;
        }
        done({.value = Engine::BackendLogin{.playerId = "0123456789ABCDEF", .token = "secret"}});
    }

    int failures = 0;
    /// Seconds into the test, as the test counts them.
    double clock = 0;
    std::vector<double> tries;
};

class BackendAuthTest : public EngineTest {};

}  // namespace

TEST_F(BackendAuthTest, AFailedLoginIsTriedAgainWithABackOffUntilOneSucceedsAndThenNoMore) {
    auto& backend = Engine::Provide<Engine::BackendService>(std::make_shared<RecoveringBackend>());
    backend.failures = 7;
    auto& auth = *Spawn("name: Auth\nBackendAuth: {}").Find<BackendAuth>();
    auth.Login();
    // Another connect while the retry waits sends nothing more.
    auth.Login();
    for (int second = 0; second < 200; ++second) {
        for (int step = 0; step < 10; ++step) {
            RunSeconds(0.1F);
            backend.clock += 0.1;
        }
    }
    ASSERT_EQ(backend.tries.size(), 8U);
    EXPECT_TRUE(auth.IsLoggedIn);
    const std::vector<double> waits{2, 4, 8, 16, 32, 60, 60};
    for (std::size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(backend.tries[i + 1] - backend.tries[i], waits[i], 0.15) << "before try " << i + 2;
    RunSeconds(120);
    EXPECT_EQ(backend.tries.size(), 8U);
    TakeLog(Engine::Log::Level::Error);
}
