/*
 * Starts the recording or the replay of a test when the scene starts, and draws what goes on over
 * the game. The request arrives in the shared `TestRun`, which `WhenStarted` empties, or in
 * `recordOnStart`. Registering a test sets its name, length and start time together, and from
 * these `OnGui` draws the progress bar. Each way into drawing joins the GUI first, since `OnGui`
 * is called through it.
 */
#include "qa/zekko/AutomatedTestManager.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "foundation/core/Texts.h"
#include "profile/persistence/PersistenceManager.h"

namespace Zekko::AutomatedTesting {

using namespace Engine;

namespace {

constexpr Color kRecordingRed{0.95f, 0.15f, 0.15f, 1};

}  // namespace

ULVARO_REGISTER(ZekkoResources);

void ZekkoResources::Describe(TypeBuilder<ZekkoResources>& type) {
    type.Field("tapTexture", &ZekkoResources::tapTexture);
}

ULVARO_REGISTER(AutomatedTestManager);

void AutomatedTestManager::Describe(TypeBuilder<AutomatedTestManager>& type) {
    type.Field("recordOnStart", &AutomatedTestManager::recordOnStart)
        .Field("tests", &AutomatedTestManager::tests)
        .Field("zekkoResources", &AutomatedTestManager::zekkoResources)
        .Field("activeTestName", &AutomatedTestManager::activeTestName, Transient{})
        .Field("activeTestTime", &AutomatedTestManager::activeTestTime, Transient{})
        .Field("recording", &AutomatedTestManager::recording, Transient{});
}

// The search runs only while the cached reference is empty, and it includes inactive nodes. With
// several managers the first found is taken; with none the result is null, and the next call
// searches again.
Ref<AutomatedTestManager> AutomatedTestManager::Instance() {
    static Ref<AutomatedTestManager> instance;
    if (!instance) {
        const auto all = FindAllInScene<AutomatedTestManager>(Include::Inactive);
        instance = all.empty() ? nullptr : all.front();
    }
    return instance;
}

void AutomatedTestManager::WhenStarted() {
    TestRun& run = Shared<TestRun>();
    if (run.record) {
        // The request is taken out of the shared run, so a later start does not record again.
        // Setting the flag sends it down the same path as a sequence marked beforehand.
        recordOnStart = std::exchange(run.record, nullptr);
        recordOnStart->startRecordOnPlay = true;
    }
    if (recordOnStart && recordOnStart->startRecordOnPlay) {
        // Every saved record, and its key in the list, is there to be taken as where the test starts.
        if (const Ref<Cassette::PersistenceManager> persistence = FindInScene<Cassette::PersistenceManager>()) {
            persistence->Save();
        }
        recordOnStart->StartRecording();
        recording = true;
        // `recordOnStart` is cleared below, so this second reference is what `DrawBanner` uses to
        // reach the sequence.
        recordingSequence = recordOnStart;
        recordOnStart->startRecordOnPlay = false;
        recordOnStart = nullptr;
        Gui::Main().Join(*this);
    }
    // A test to play draws from the seed it was recorded with, from the same moment on.
    if (const Ref<TestSequence> replay = std::exchange(run.replay, nullptr)) {
        replay->ApplyTestRandomEngine();
        RegisterRunningTest(replay);
    }
    // A test may have been registered before this component started. Its clock begins here, so
    // that the time in between does not count as progress.
    if (activeTestSequence) {
        testStartTime = static_cast<float>(Time::Now());
    }
}

void AutomatedTestManager::RegisterRunningTest(const std::string& testName) {
    if (!tests) {
        throw std::runtime_error("There is no collection of tests to find " + testName + " in");
    }
    RegisterRunningTest(tests->GetTestSequence(testName));
    // The overload has just stored the sequence's own name; the name that was asked for replaces
    // it and is the one shown.
    activeTestName = testName;
}

// The sequence must not be null, as it is read at once.
void AutomatedTestManager::RegisterRunningTest(Ref<TestSequence> sequence) {
    activeTestName = sequence->TestName();
    activeTestSequence = sequence;
    activeTestTime = sequence->GetLength();
    testStartTime = static_cast<float>(Time::Now());
    Gui::Main().Join(*this);
}

void AutomatedTestManager::AddGUIDrawer(std::shared_ptr<GUIDrawer> drawer) {
    // The list and the routine share the drawer. Each call starts its own routine, so a drawer
    // added twice has two entries and each routine removes one.
    gUIDrawers.push_back(drawer);
    Gui::Main().Join(*this);
    StartRoutine(Forget(std::move(drawer)));
}

Routine AutomatedTestManager::Forget(std::shared_ptr<GUIDrawer> drawer) {
    co_await Seconds(drawer->GUITime());
    // The drawer is looked up by identity after the wait, because its position may have changed,
    // and it may be gone already.
    if (const auto found = std::ranges::find(gUIDrawers, drawer); found != gUIDrawers.end()) {
        gUIDrawers.erase(found);
    }
}

float AutomatedTestManager::Progress() const {
    // A test of 8 seconds stands at 0.25 two seconds after its start. One that overruns stays at
    // 1.
    const float elapsed = static_cast<float>(Time::Now()) - testStartTime;
    // A test of no length is full at once rather than 0/0.
    if (activeTestTime <= 0) {
        return 1;
    }
    return std::clamp(elapsed / activeTestTime, 0.0f, 1.0f);
}

void AutomatedTestManager::OnGui(Gui& gui) {
    if (recording) {
        DrawBanner(gui);
    }
    if (activeTestName) {
        DrawProgress(gui);
    }
    gui.SetScale(1);
    // A drawer may add another one while it draws, which can move the vector's storage. Hence the
    // index, the size read anew each round and the copied pointer, where iterators would become
    // invalid.
    for (std::size_t i = 0; i < gUIDrawers.size(); ++i) {
        const std::shared_ptr<GUIDrawer> drawer = gUIDrawers[i];
        drawer->OnGUI(gui);
    }
}

void AutomatedTestManager::DrawBanner(Gui& gui) {
    // The layout is made for a width of 450 units: a screen of 900 pixels gets a scale of 2.
    const float scale = gui.ScreenPixels().x / 450;
    gui.SetScale(scale);
    // The text colour belongs to the shared `gui`. It is put back before the button, or that and
    // whatever is drawn later would turn red as well.
    const Color kept = gui.textColor;
    gui.textColor = kRecordingRed;
    // Below the corner that "QA Mode" takes, on a band that keeps it readable over the game.
    constexpr float kTop = 22;
    const float width = gui.ScreenSize().x;
    gui.Fill({0, kTop, width, Gui::kLineHeight}, Color{0, 0, 0, 0.6f});
    gui.BeginArea({0, kTop, width, gui.ScreenSize().y});
    gui.BeginHorizontal();
    gui.Space(5);
    // A font without the dot gets a filled square instead, and the space after it keeps the label
    // clear of the square.
    if (Gui::CanShow(U'●')) {
        gui.LayoutLabel("●", false);
    } else {
        gui.Fill({9, kTop + 5, 10, 10}, kRecordingRed);
        gui.Space(20);
    }
    gui.LayoutLabel("Recording Test Sequence...", false);
    gui.FlexibleSpace();
    gui.EndHorizontal();
    gui.EndArea();
    gui.textColor = kept;
    // That the pages showing now must show when the test plays.
    constexpr float kConfirmWidth = 110;
    // The sequence has a `recording` of its own besides the manager's, and the button shows only
    // while both are set. The call draws the button and reports the press, so it has to run on
    // each pass.
    if (recordingSequence && recordingSequence->recording &&
        gui.Button({width - kConfirmWidth, kTop, kConfirmWidth, Gui::kLineHeight}, "Confirm Pages")) {
        PageTestConfirm confirm;
        recordingSequence->RecordConfirm(confirm);
    }
}

void AutomatedTestManager::DrawProgress(Gui& gui) const {
    const float scale = gui.ScreenPixels().x / 350;
    gui.SetScale(scale);
    gui.BeginArea({0, 0, gui.ScreenSize().x, gui.ScreenSize().y});
    gui.LayoutButton("");
    // The empty layout button is the bar's background, and its rectangle is the measure for all
    // that follows. It has to be read before another layout call replaces it.
    const GuiRect bar = gui.LastRect();
    gui.EndArea();
    const float progress = Progress();
    const GuiRect filled{bar.x, bar.y, bar.width * progress, bar.height};
    // The filled part is the same button laid over the bar three times; at a progress of 0.25 it
    // covers the left quarter.
    for (int layer = 0; layer < 3; ++layer) {
        gui.Button(filled, "");
    }
    gui.Label({bar.x + bar.width * 0.05f, bar.y, bar.width * 0.95f, bar.height},
              "Running Test " + Core::ToTitle(*activeTestName));
    // Rounding down keeps 100% for a progress of exactly 1: 0.996 still shows 99%.
    const int percent = static_cast<int>(std::floor(progress * 100));
    gui.Label({bar.x + bar.width - 35, bar.y, 35, bar.height}, Format("{}%", percent));
}

}  // namespace Zekko::AutomatedTesting
