/*
 * Loads small scenes written as text and checks the order in which an Initializer brings up
 * managers and singleton assets, and that one DontDestroyData store survives a second load. The
 * probes append to a shared list of steps, so a test reads the order of the calls from that list.
 */
#include <gmock/gmock.h>

#include "engine/reflection/Reflect.h"
#include "foundation/core/DontDestroyData.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Singleton.h"
#include "support/EngineTest.h"

namespace {

using Steps = std::vector<std::string>;

struct ProbeManager : Manager<ProbeManager> {
    static void Describe(Engine::TypeBuilder<ProbeManager>& type) { type.Base<ManagerBase>(); }
    void Initialize() override { Engine::Shared<Steps>().push_back(Name()); }
    void AfterInitialized() override { Engine::Shared<Steps>().push_back("after " + Name()); }
};

struct ProbeSingleton : Engine::Asset, Singleton {
    static void Describe(Engine::TypeBuilder<ProbeSingleton>&) {}
    void Initialize() override { Engine::Shared<Steps>().emplace_back("asset"); }
};

ULVARO_REGISTER(ProbeManager);
ULVARO_REGISTER(ProbeSingleton);

using StartUp = EngineTest;

TEST_F(StartUp, ActiveManagersComeUpInTwoPassesAroundTheAssets) {
    LoadScene(R"(
children:
  - name: Managers
    Initializer: {singletonAssets: [data/settings, {type: ProbeSingleton}]}
    children:
      - {name: Off, active: false, ProbeManager: {}}
      - {name: A, ProbeManager: {}}
      - {name: B, ProbeManager: {}}
)");
    // Off is inactive and leaves no step. The asset stands between the two passes, so it is up
    // before AfterInitialized runs on A.
    EXPECT_THAT(Engine::Shared<Steps>(), testing::ElementsAre("A", "B", "asset", "after A", "after B"));
    EXPECT_EQ(ProbeManager::Instance()->Name(), "A");
    LoadScene("children: [{name: Other}]");
    // The new scene has no ProbeManager, so Instance must not keep pointing at A.
    EXPECT_FALSE(ProbeManager::Instance());
}

TEST_F(StartUp, TheFirstLastingStoreOutlivesItsCopies) {
    for (int load = 0; load < 2; ++load) {
        LoadScene("children: [{name: Store, DontDestroyData: {}}]");
        RunFrames();
        // The loads write under different keys, 5 under "0" and 6 under "1", so finding "0"
        // afterwards proves that the first store is still in use.
        DontDestroyData::Instance->Set(std::to_string(load), load + 5);
    }
    EXPECT_EQ(Engine::FindAllInScene<DontDestroyData>().size(), 1U);
    EXPECT_EQ(DontDestroyData::Instance->GetValue<int>("0"), 5);
}

}  // namespace
