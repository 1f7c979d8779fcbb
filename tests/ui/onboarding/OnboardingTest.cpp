/*
 * Plays a small tutorial on a scene with three pages and checks which steps run, which buttons
 * work meanwhile and what gets recorded. Record stands in for the progress store and the
 * analytics, so a test can read the whole course of events from one string. First and Second form
 * a chain, Aside runs outside it, and steps move on through button clicks and page changes.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"
#include "support/EngineTest.h"
#include "ui/framework/DismissLock.h"
#include "ui/framework/Page.h"
#include "ui/onboarding/Onboard.h"
#include "ui/onboarding/OnboardStep.h"
#include "ui/onboarding/OnboardingServices.h"

namespace {

using Engine::Button;
using Result = Onboard::ShowOnboardStepResult;

// Does nothing when initialised, so it starts only when a test calls StartShowingOnboard. It also
// asks for the other buttons to be disabled, which the button test relies on.
class ManualOnboard : public Onboard {
public:
    static void Describe(Engine::TypeBuilder<ManualOnboard>& type) { type.Base<Onboard>(); }

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override {}
};

ULVARO_REGISTER(ManualOnboard);

struct Record : OnboardingProgress, OnboardingAnalytics {
    int CompletedOnboards() const override { return completed; }
    void SetCompletedOnboards(int onboardId) override { completed = onboardId; }
    bool IsCompletedApart(int onboardId) const override { return std::ranges::count(apart, onboardId) > 0; }
    // Adds the id without looking for it first, so a second completion would show up as a second
    // entry.
    void CompleteApart(int onboardId) override { apart.push_back(onboardId); }
    void RegisterOnboardStarted(const Onboard& onboard) override { events += onboard.Name() + "("; }
    void RegisterOnboardStepCompleted(const OnboardStep& step) override { events += std::to_string(step.GetIndex()); }
    void RegisterOnboardCompleted(const Onboard& /*onboard*/) override { events += ")"; }

    int completed = 0;
    std::vector<int> apart;
    // Reads like a call: the name and an opening bracket at the start, the index of each completed
    // step, and a closing bracket at the end. "First(01)" is a full run of First.
    std::string events;
};

class Onboarding : public EngineTest {
protected:
    Onboarding() {
        // One record serves as both services and is provided before the scene loads, so it is in
        // place when the scene's components come up.
        Engine::Provide<OnboardingProgress>(record);
        Engine::Provide<OnboardingAnalytics>(record);
        LoadScene(R"(
children:
  - {name: Managers, Pool: {}, UIManager: {gameUI: //Book}}
  - name: Book
    Book: {defaultPage: Home}
    children:
      - name: Home
        Page: {}
        children:
          - {name: Play, Rect: {}, Button: {}}
          - {name: Shop, Rect: {position: [200, 0]}, Button: {}}
          - {name: Locked, Rect: {}, Button: {enabled: false}}
      - {name: Store, active: false, Page: {}, children: [{name: Buy, Rect: {}, Button: {}}]}
      - {name: Wardrobe, active: false, Page: {}, children: [{name: Done, Rect: {}, Button: {}}]}
  - {name: Ring, active: false, Animatable: {}}
  - name: Onboarding
    OnboardingManager: {}
    children:
      - {name: Highlights, OnboardingDisplay: {}}
      - name: First
        ManualOnboard: {onboardId: 1}
        children:
          - {name: Step, OnboardStep: {highlightTarget: //Shop, hightlighter: //Ring}}
          - {name: Step, NavigateOnboardStep: {highlightTarget: //Buy, awaitingPage: //Store}}
      - name: Second
        PageOnboard: {onboardId: 2, previousOnboard: ../First, page: //Home, pageTransition: End}
      - name: Aside
        PageOnboard: {onboardId: 9, inChain: false, page: //Wardrobe}
        children: [{name: Step, OnboardStep: {highlightTarget: //Done}}]
)");
        RunFrames();
    }

    // Member initialisers run before the constructor's body, so the record exists by the time it
    // is provided there.
    std::shared_ptr<Record> record = std::make_shared<Record>();
};

TEST_F(Onboarding, AStepLeavesOneButtonWorkingAndThenRestoresWhatItDisabled) {
    At<Onboard>("First").StartShowingOnboard();
    EXPECT_FALSE(At<Button>("Play").IsEnabled());
    EXPECT_TRUE(Tamsel::DismissLock::IsHeld());

    // Ends the first step. The second waits for the Store page, so nothing holds the buttons or
    // the lock in between.
    At<Button>("Shop").Click();
    EXPECT_TRUE(At<Button>("Play").IsEnabled());
    // Was disabled from the start, so the step must not switch it on when it restores the others.
    EXPECT_FALSE(At<Button>("Locked").IsEnabled());
    EXPECT_FALSE(Tamsel::DismissLock::IsHeld());
}

TEST_F(Onboarding, AHighlightFollowsItsButtonUntilTheTap) {
    At<Onboard>("First").StartShowingOnboard();
    NodeAt("Shop").SetPosition({50, 60, 0});
    RunFrames();
    // The path shows that Ring is moved under Highlights while it is in use, and it has to follow
    // the button there.
    EXPECT_EQ(NodeAt("Highlights/Ring").Position(), (Engine::Vec3{50, 60, 0}));

    At<Button>("Shop").Click();
    RunSeconds(1);
    EXPECT_EQ(NodeAt("Highlights").ChildCount(), 0);
}

TEST_F(Onboarding, RunsOneAtATimeInOrderAndOnlyOnce) {
    auto& first = At<Onboard>("First");
    // Home's end is the cue for Second, but First is not complete yet, so nothing starts and First
    // can still be shown.
    At<Tamsel::Page>("Home").TriggerPageEndFinishListeners();
    EXPECT_EQ(first.StartShowingOnboard(), Result::Successful);
    EXPECT_EQ(At<Onboard>("Second").StartShowingOnboard(), Result::BusyShowingAnotherOnboard);

    At<Button>("Shop").Click();
    // The step is already over, so the second click must not count for the next one, whose target
    // is Buy.
    At<Button>("Shop").Click();
    EXPECT_EQ(record->events, "First(0") << "The second step waits for its page";
    At<Tamsel::Page>("Store").GoTo();
    RunSeconds(1);
    At<Button>("Buy").Click();
    EXPECT_EQ(record->completed, 1);
    EXPECT_EQ(first.StartShowingOnboard(), Result::AlreadyCompleted);

    // With First complete the same cue now starts Second, which has no steps and so finishes at
    // once as "Second()". The repeated cue must not run it again.
    At<Tamsel::Page>("Home").TriggerPageEndFinishListeners();
    At<Tamsel::Page>("Home").TriggerPageEndFinishListeners();
    EXPECT_EQ(record->events, "First(01)Second()");
    EXPECT_EQ(record->completed, 2);
}

TEST_F(Onboarding, OneApartFromTheChainComesBeforeThoseBeforeItsIdAndCompletesNoneOfThem) {
    // Opening Wardrobe starts Aside although First and Second, with lower ids, have not been
    // shown.
    At<Tamsel::Page>("Wardrobe").GoTo();
    RunSeconds(1);
    At<Button>("Done").Click();
    EXPECT_EQ(record->events, "Aside(0)");
    // Its id goes to the separate list. Stored as chain progress, a 9 would make First and Second
    // count as done.
    EXPECT_THAT(record->apart, testing::ElementsAre(9));
    EXPECT_EQ(record->completed, 0);

    // Leaves and returns, so that Aside gets its cue a second time and has to ignore it.
    At<Tamsel::Page>("Home").GoTo();
    RunSeconds(1);
    At<Tamsel::Page>("Wardrobe").GoTo();
    RunSeconds(1);
    EXPECT_EQ(record->events, "Aside(0)") << "only once";
    EXPECT_EQ(record->completed, 0) << "the chain waits where it was";
}

}  // namespace
