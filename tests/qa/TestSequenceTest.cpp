/*
 * Tests recorded test sequences without playing one through: the timing of their portions, the
 * start and stop of a recording, the swapping of saved entries, the page check and the progress
 * figure. The fixture spawns a manager with an empty collection and a tracker, and each test
 * creates its own sequence in the content library. The saved entries that belong to a sequence are
 * named by a list in the preferences, which has to be there before a recording starts.
 */
#include "engine/reflection/Reflect.h"
#include "engine/storage/Preferences.h"
#include "qa/zekko/AutomatedTestManager.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using namespace Zekko::AutomatedTesting;

/// A navigator whose class a file may name, but which is no navigator.
struct Impostor {
    static void Describe(TypeBuilder<Impostor>& /*type*/) {}
};

// Registered on purpose, so that its name can be resolved and the refusal has to come from the
// check of its base.
ULVARO_REGISTER(Impostor);

class TestSequenceTest : public EngineTest {
protected:
    TestSequenceTest() {
        Spawn("{name: QA, SceneObjectTracker: {}, AutomatedTestManager: {tests: {type: TestSequenceCollection}}}");
        RunFrames();
    }

    static TestSequence& NewSequence(const std::string& name) {
        TestSequence& sequence = Content().Create<TestSequence>();
        sequence.SetName(name);
        // Gives the sequence a navigator class, without which StartRecording throws.
        sequence.SetNavigatorClass(TypeOf<ButtonNavigator>(), true);
        return sequence;
    }

    /// As a sequence keeps it: the base, with the storage.
    static TestConfirm PagesAt(float time) {
        PageTestConfirm confirm;
        confirm.time = time;
        confirm.Parse();
        const TestConfirm& stored = confirm;
        return stored;
    }

    Preferences& store = Shared<Preferences>();
};

TEST_F(TestSequenceTest, PortionsWaitInTurnAndTheLengthAddsTheCompensation) {
    TestSequence& sequence = NewSequence("Main Menu Test");
    EXPECT_EQ(sequence.TestName(), "MainMenuTest");
    sequence.confirms = {PagesAt(2.5f)};
    // A confirm alone gives no length, even with a time of 2.5.
    EXPECT_EQ(sequence.GetLength(), 0);
    sequence.actions = {{1.0f, {}}, {2.5f, {}}};
    std::vector<float> waits;
    std::vector<bool> isAction;
    for (const TestSequence::Portion& portion : sequence.GetPortions()) {
        waits.push_back(portion.Time());
        isAction.push_back(dynamic_cast<TestAction*>(portion.testPortion.get()) != nullptr);
    }
    // Times are kept from the start of the sequence, waits from the portion before: 1.0, then 2.5
    // - 1.0 = 1.5, then 0 for the confirm at the same time. On such a tie the action goes first,
    // so the confirm sees its effect.
    EXPECT_EQ(waits, (std::vector<float>{1.0f, 1.5f, 0}));
    EXPECT_EQ(isAction, (std::vector<bool>{true, true, false}));

    AutomatedTestManager::Instance()->tests->testAcceleration = Acceleration::Low;
    sequence.actions.push_back({10, {}});
    // The last action is at 10, and three actions and one confirm add 0.4 each: 10 + 1.6 = 11.6.
    EXPECT_FLOAT_EQ(sequence.GetLength(), 10 + 4 * 0.4f);
}

TEST_F(TestSequenceTest, ARecordingThatCannotStartLeavesNothingListening) {
    TestSequence& sequence = NewSequence("Nothing Listed");
    // Without the list of keys the start must throw, and it must also leave no navigator and no
    // recording flag behind, or a later start would find a half-begun one.
    store.Delete(TestSequence::kKeyDataKey);
    EXPECT_THROW(sequence.StartRecording(), std::runtime_error);
    EXPECT_FALSE(sequence.recording);
    EXPECT_TRUE(sequence.recordingNavigators.empty());

    // A class that is no navigator is never made.
    sequence.navigatorClasses = {Core::SerializedType::GetSerializedType(&TypeOf<Impostor>())};
    store.Set(TestSequence::kKeyDataKey, R"({"keys":["a"]})");
    EXPECT_THROW(sequence.StartRecording(), std::runtime_error);
    sequence.navigatorClasses.clear();
    // The key list is present now, so the missing navigator classes are what stops this start.
    EXPECT_THROW(sequence.StartRecording(), std::runtime_error);
}

TEST_F(TestSequenceTest, ASavedGameIsTakenWrittenAndPutBackWithoutLeavingEmptyEntries) {
    store.Set(TestSequence::kKeyDataKey, R"({"keys":["a","b"]})");
    store.Set("a", "first");
    // Listed but not stored: it has to be recorded as absent, not as an empty text, so that
    // applying the data removes the entry. The unlisted "other" stays out, which leaves two
    // records.
    store.Delete("b");
    store.Set("other", "not for tests");
    TestSequence& sequence = NewSequence("Saves");
    sequence.StartRecording();
    EXPECT_TRUE(sequence.recording);
    ASSERT_EQ(sequence.playerData.size(), 2u);
    EXPECT_TRUE(sequence.playerData[1].absent);
    sequence.StopRecording();
    EXPECT_EQ(sequence.recordingMode, TestSequence::RecordMode::UpdateSequence);

    // The tester's own entries afterwards.
    store.Set("a", "mine");
    store.Set("b", "mine too");
    // Keeps the tester's present values before it writes the recorded ones over them;
    // ReInstatePlayerData depends on that copy.
    sequence.ApplyTestPlayerData();
    EXPECT_EQ(store.Get("a"), "first");
    EXPECT_FALSE(store.Has("b"));
    sequence.ReInstatePlayerData();
    EXPECT_EQ(store.Get("a"), "mine");
    EXPECT_EQ(store.Get("b"), "mine too");
    // Twice does nothing more.
    store.Set("a", "changed");
    // The kept copy was used up by the first call. Putting it back again would overwrite progress
    // made since then.
    sequence.ReInstatePlayerData();
    EXPECT_EQ(store.Get("a"), "changed");
}

TEST_F(TestSequenceTest, APageConfirmNamesTheExtraPagesBeforeTheMissingOnes) {
    Spawn(R"(
name: Screens
Book: {defaultPage: Home}
children:
  - {name: Home, Page: {}}
  - {name: Shop, Page: {}}
  - {name: Gone, active: false, Page: {}})");
    RunFrames();
    PageTestConfirm confirm;
    // Takes the pages open now as the expected ones, so confirming at once has to pass.
    confirm.OnRecord();
    EXPECT_NO_THROW(confirm.OnConfirm());
    NodeAt("Screens/Gone").SetActive(true);
    confirm.activePages = {At<Tamsel::Page>("Shop")};
    // Now both faults are there: Gone is active but not expected, and Shop is expected but
    // inactive. The message must speak of the extra page, which shows the order of the two checks.
    NodeAt("Screens/Shop").SetActive(false);
    try {
        confirm.OnConfirm();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Test Confirm Failed: Pages Gone are not supposed to be active.");
    }
    NodeAt("Screens/Gone").SetActive(false);
    // With the extra page closed again, the missing Shop alone must still fail the confirm.
    EXPECT_THROW(confirm.OnConfirm(), std::runtime_error);
}

TEST_F(TestSequenceTest, TheProgressIsFullForATestOfNoLengthAndTruncated) {
    AutomatedTestManager& manager = *AutomatedTestManager::Instance();
    TestSequence& sequence = NewSequence("Empty");
    manager.RegisterRunningTest(sequence);
    // A length of zero counts as complete instead of being divided by.
    EXPECT_EQ(manager.Progress(), 1);
    manager.activeTestTime = 1000;
    // Moves the start back instead of waiting: 999 of 1000 seconds is 0.999, and the cast cuts
    // 99.9 to 99 where rounding would show 100 too early.
    manager.testStartTime -= 999;
    EXPECT_EQ(static_cast<int>(manager.Progress() * 100), 99);
    RunFrames();
}

}  // namespace
