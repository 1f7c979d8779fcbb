/*
 * Spawns small node trees whose `Witness` components write every hook they receive into one shared
 * diary, then compares that diary with the expected order. `Heard` empties the diary as it reads
 * it, so each expectation covers only what happened since the last read. Frames advance only when
 * a test runs them, which separates the hooks that come at once from those that wait for a frame.
 */
#include <gmock/gmock.h>

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

using Diary = std::vector<std::string>;

/// Writes each hook into the diary as "Node.hook", and can act in one of them.
class Witness : public Component {
public:
    static void Describe(TypeBuilder<Witness>& type) {
        type.Field("hidesOn", &Witness::hidesOn)
            .Field("throwsOn", &Witness::throwsOn)
            .Field("repeats", &Witness::repeats);
    }

private:
    void Note(const std::string& hook) {
        // Written before the hook acts, so a hook that hides its node or throws still leaves its
        // line.
        Shared<Diary>().push_back(Name() + "." + hook);
        if (hook == hidesOn) {
            GetNode().SetActive(false);
        }
        if (hook == throwsOn) {
            // Using an empty reference throws, which gives the hook an exception to fail with.
            Ref<Node>()->SetActive(true);
        }
    }

    void WhenCreated() override { Note("create"); }
    void WhenEnabled() override { Note("enable"); }
    void WhenStarted() override { Note("start"); }
    void WhenDisabled() override { Note("disable"); }
    void WhenDestroyed() override { Note("destroy"); }
    // Off by default, so that the repeating hooks do not fill the diaries of tests about single
    // events.
    void EachFixedStep() override { repeats ? Note("step") : void(); }
    void EachFrame() override { repeats ? Note("frame") : void(); }
    void EachLateFrame() override { repeats ? Note("late") : void(); }

    std::string hidesOn;
    std::string throwsOn;
    bool repeats = false;
};

// Inherits all hooks but is a type of its own, so `createFirst` can pick it out while a search for
// `Witness` must still find it.
struct EarlyWitness : Witness {
    static void Describe(TypeBuilder<EarlyWitness>& type) { type.Base<Witness>(); }
};

ULVARO_REGISTER(Witness);
ULVARO_REGISTER(EarlyWitness);

struct Lifecycle : EngineTest {
    static Diary Heard() { return std::exchange(Shared<Diary>(), {}); }
};

TEST_F(Lifecycle, ChosenClassesAreCreatedFirstAndAllCreatesPrecedeAllStarts) {
    LoadScene(R"(
createFirst: [EarlyWitness]
children:
  - {name: A, Witness: {}, children: [{name: B, Witness: {enabled: false}}]}
  - {name: Hidden, active: false, Witness: {}}
  - {name: C, EarlyWitness: {repeats: true}})");
    // C is created first for its class, but enabling follows the tree, so A precedes it. B's
    // component is disabled: created, never enabled. Hidden's node is inactive, so it is not even
    // created.
    EXPECT_THAT(Heard(), ElementsAre("C.create", "A.create", "B.create", "A.enable", "C.enable"));
    RunFrames();
    EXPECT_THAT(Heard(), ElementsAre("A.start", "C.start", "C.step", "C.frame", "C.late"));
}

TEST_F(Lifecycle, ActivationCreatesAtOnceButStartsLaterAndOnlyOnce) {
    Node& node = Spawn("{name: A, active: false, Witness: {}}");
    node.SetActive(true);
    EXPECT_THAT(Heard(), ElementsAre("A.create", "A.enable"));
    RunFrames();
    // Going off and on again repeats disable and enable, but the start already spent in the first
    // frame does not come back.
    node.SetActive(false);
    node.SetActive(true);
    RunFrames();
    EXPECT_THAT(Heard(), ElementsAre("A.start", "A.disable", "A.enable"));
}

TEST_F(Lifecycle, AHookMayDeactivateItsOwnNode) {
    // A goes inactive during its own create, so its enable, start and frame hooks never come, and
    // B below it is not created either.
    Spawn("{name: A, Witness: {hidesOn: create, repeats: true}, children: [{name: B, Witness: {}}]}");
    RunFrames();
    EXPECT_THAT(Heard(), ElementsAre("A.create"));
}

TEST_F(Lifecycle, AParentHearsDestructionFirstAndReferencesEmpty) {
    const Ref<Node> node =
        Spawn("{name: A, Witness: {}, children: [{name: B, Witness: {}}, {name: Never, active: false, Witness: {}}]}");
    const Ref<Witness> below = At<Witness>("B");
    RunFrames();
    Heard();

    Destroy(node, 0.1f);
    // The second request must neither double the hooks nor put off the end: the node still lives
    // at 0.08 s and is gone by 0.12 s.
    Destroy(node, 0.1f);
    RunSeconds(0.08f);
    EXPECT_TRUE(below);
    RunSeconds(0.04f);
    // The whole subtree is disabled before any of it is destroyed. Never was not created, so it
    // hears nothing.
    EXPECT_THAT(Heard(), ElementsAre("A.disable", "B.disable", "A.destroy", "B.destroy"));
    EXPECT_FALSE(node);
    EXPECT_THROW(below->Name(), EmptyReference);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    Spawn("children: [{name: A, Witness: {throwsOn: start}}, {name: B, Witness: {}}]");
    Heard();
    RunFrames();
    EXPECT_THAT(Heard(), ElementsAre("A.start", "B.start"));
    EXPECT_THAT(TakeLog(Log::Level::Exception), ElementsAre(testing::HasSubstr("Node")));
}

TEST_F(Lifecycle, TimeSpentSuspendedIsNotReplayed) {
    Spawn("{name: A, Witness: {repeats: true}}");
    // One step of an hour yields just 16 fixed steps; the rest of the time is dropped, not caught
    // up on later within this step.
    runtime.Step(3600);
    EXPECT_EQ(std::ranges::count(Heard(), "A.step"), 16);
}

TEST_F(Lifecycle, ALoadTakesFramesAndSparesKeptNodes) {
    Content().Define("scenes", "[scenes/only]");
    Content().Define("scenes/only", "children: [{name: New, Witness: {}}]");
    Spawn("{name: Old, Witness: {}}");
    Scene::KeepAcrossLoads(Spawn("{name: Kept, Witness: {}}"));
    RunFrames();
    Heard();

    const auto load = runtime.LoadScene(0);
    // The first frame only makes progress and leaves the old scene untouched. The second swaps:
    // Old is destroyed before New is created, New starts in that same frame, and Kept hears
    // nothing.
    RunFrames();
    EXPECT_GT(load->progress, 0);
    EXPECT_THAT(Heard(), IsEmpty());
    RunFrames();
    EXPECT_TRUE(load->isDone);
    EXPECT_THAT(Heard(), ElementsAre("Old.disable", "Old.destroy", "New.create", "New.enable", "New.start"));
}

TEST_F(Lifecycle, SearchesGoDepthFirstAndSkipInactiveNodesUnlessAsked) {
    const Node& top = Spawn(R"(
name: A
Witness: {}
children:
  - {name: B, active: false, Witness: {}, children: [{name: C, EarlyWitness: {}}]}
  - {name: D, EarlyWitness: {}})");
    const auto names = [](const std::vector<Ref<Witness>>& found) {
        std::string text;
        for (const auto& witness : found) {
            text += witness->Name();
        }
        return text;
    };
    EXPECT_EQ(names(top.FindAllBelow<Witness>()), "AD");
    EXPECT_EQ(names(top.FindAllBelow<Witness>(Include::Inactive)), "ABCD");
    // C is active itself but sits under the inactive B, so a plain search from it leaves out even
    // its own component.
    EXPECT_EQ(names(NodeAt("C").FindAllBelow<Witness>()), "");
    EXPECT_EQ(names(NodeAt("C").FindAllAbove<Witness>()), "A");
    // A search upwards begins with the node itself and lists the nearest first.
    EXPECT_EQ(names(NodeAt("C").FindAllAbove<Witness>(Include::Inactive)), "CBA");
}

}  // namespace
