/*
 * Checks when PlexoManager fires the runs it is given, how runs are aborted and extended, and how
 * ids and games behave without a session. The tests queue work, step the engine with RunFrames or
 * RunSeconds, and compare what ran with the frame or time it ran at. Runs write to locals of the
 * test by reference, so each test steps far enough for its own runs to fire or aborts them.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/base/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/PlexoUtility.h"
#include "support/EngineTest.h"

namespace {

using PlexoManagerTest = EngineTest;

struct Someone final : PlayerInfo {
    static void Describe(Engine::TypeBuilder<Someone>& type) { type.Base<PlayerInfo>(); }
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

struct Unsessioned final : RemoteGame<Someone> {
    void OnGameInitialized() override { ++started; }
    int started = 0;
};

}  // namespace

TEST_F(PlexoManagerTest, StartsOneSavedRunAFixedStepInTheOrderQueued) {
    std::vector<std::pair<char, std::uint64_t>> ran;
    const std::uint64_t queuedAt = Engine::Time::Frame();
    // Nothing runs in the queuing call, and each step takes one run from the queue. If `a` fires
    // in frame n, `b` fires in n + 1 and `c` in n + 2, so six frames are enough for three runs.
    for (char name : {'a', 'b', 'c'})
        PlexoManager::SavedRun([&, name] { ran.emplace_back(name, Engine::Time::Frame()); });
    EXPECT_TRUE(ran.empty()) << "ran inside the call";
    RunFrames(6);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0].first, 'a');
    EXPECT_EQ(ran[2].first, 'c');
    EXPECT_GT(ran[0].second, queuedAt);
    EXPECT_EQ(ran[1].second, ran[0].second + 1);
    EXPECT_EQ(ran[2].second, ran[1].second + 1);

    // Exactly one manager, kept across loads.
    const auto managers = Engine::FindAllInScene<PlexoManager>(Engine::Include::Inactive);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->GetNode().Name(), "Plexo Manager");
    EXPECT_EQ(PlexoManager::Instance(), managers[0]);
}

TEST_F(PlexoManagerTest, AnAbortedRunNeverRunsWhetherQueuedOrWaiting) {
    int ran = 0;
    const std::string queued = PlexoManager::SavedRun([&] { ++ran; });
    const std::string waiting = PlexoManager::SavedRun([&] { ++ran; }, 1);
    // Aborted before a step has passed, while the other run is aborted half a second into its
    // one-second wait. The 1.5 seconds that follow go past its due time, so a count of zero proves
    // the abort and not a short test.
    PlexoManager::Abort(queued);
    RunSeconds(0.5F);
    PlexoManager::Abort(waiting);
    PlexoManager::Abort("no such run");
    RunSeconds(1.5F);
    EXPECT_EQ(ran, 0);
    const std::string kept = PlexoManager::SavedRun([&] { ++ran; }, 0.2F);
    RunSeconds(0.5F);
    EXPECT_EQ(ran, 1);
    // This run has already fired; aborting it must do no harm, like the unknown id above.
    PlexoManager::Abort(kept);
}

TEST_F(PlexoManagerTest, ExtensionsAddUpAfterTheRunsOwnWait) {
    double ranAt = -1;
    const double start = Engine::Time::Now();
    const std::string id = PlexoManager::Run([&] { ranAt = Engine::Time::Now(); }, 1);
    PlexoManager::Extend(id, 2);
    PlexoManager::Extend(id, 3);
    // The waits add up to 1 + 2 + 3 = 6 seconds: still silent at 5.8, done by 6.2. An extension
    // that replaced the one before it would fire at 4.
    RunSeconds(5.8F);
    EXPECT_LT(ranAt, 0) << "ran early";
    RunSeconds(0.4F);
    EXPECT_NEAR(ranAt - start, 6, 0.1);
}

TEST_F(PlexoManagerTest, RunsQueuedFromOtherThreadsGetIdsOfTheirOwnWhenTheReadyOnesRunOut) {
    std::vector<std::string> ids(200);
    std::atomic<int> ran = 0;
    // Called on the test's own thread first, so that the other thread's SavedRun is not the first
    // call to need the manager.
    PlexoManager::CheckInstance();
    std::thread other([&] {
        for (std::string& id : ids)
            id = PlexoManager::SavedRun([&] { ++ran; });
    });
    other.join();
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
    // At one run a step, 200 runs need 200 frames; ten are spare.
    RunFrames(210);
    EXPECT_EQ(ran, 200);
}

TEST_F(PlexoManagerTest, GameIdsAndGamesWithoutASession) {
    const std::string id = PlexoUtility::GenerateGameId();
    EXPECT_EQ(id.size(), 34u);
    EXPECT_TRUE(id.starts_with("Game"));
    EXPECT_NE(PlexoUtility::GenerateGameId(), id);

    Unsessioned game;
    auto alone = std::make_shared<Someone>();
    PlexoUtility::SetId(*alone, "ONLY");
    PlexoUtility::SetPlayers<Someone>(game, {alone});
    EXPECT_EQ(game.Singular(), alone);
    PlexoUtility::StartRemoteGame(game);
    RunFrames(3);
    EXPECT_EQ(game.started, 1);

    Engine::JsonValue built = Engine::JsonValue::MakeObject();
    PlexoExtensions::And(PlexoExtensions::And(built, "a", 1), "b", 2);
    EXPECT_EQ(built.Dump(), R"({"a":1,"b":2})");
    // A key that is already there is refused, not overwritten.
    EXPECT_THROW(PlexoExtensions::And(built, "a", 3), std::invalid_argument);
}
