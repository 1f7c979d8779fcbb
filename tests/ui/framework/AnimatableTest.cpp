/*
 * Checks animations, displayers and effects by stepping the engine through known stretches of time
 * and comparing positions, node states and callbacks. The callbacks add letters to one string that
 * is not reset between checks, so each expected string holds everything heard so far, in order.
 * The three suite names stand for the same fixture class, whose two clips give the times that the
 * checks are placed around.
 */
#include "ui/framework/Animatable.h"

#include "support/EngineTest.h"
#include "ui/framework/AnimatableUnit.h"
#include "ui/framework/AnimatedDisplayer.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"
#include "ui/framework/TrailTargetPoint.h"

namespace {

using namespace Tamsel;

/// Has two clips that take the x of a node from 0 to 100: "clips/short" in half a second, and "clips/long" in one,
/// with events after 0.2 and 0.6.
class Animatables : public EngineTest {
protected:
    // The base class is already built here, and every test gets a fresh fixture, so the clips are
    // defined before a test's first node names them.
    Animatables() {
        Engine::Content().Define("clips/short", "{type: Clip, tracks: {position.x: {0: 0, 0.5: 100}}}");
        Engine::Content().Define("clips/long",
                                 "{type: Clip, events: [0.2, 0.6], tracks: {position.x: {0: 0, 1: 100}}}");
    }

    Callback::Action Note(char letter) {
        return [this, letter] { heard += letter; };
    }

    /// What has been heard once this much more time has passed.
    std::string HeardAfter(float seconds) {
        // Time adds up over calls: 0.4 and then 0.5 looks at 0.9 s after the start.
        RunSeconds(seconds);
        return heard;
    }

    std::string heard;
};

using Displayers = Animatables;
using Effects = Animatables;

TEST_F(Animatables, EventsAndCompletionKeepTheClipsTimesWhateverTheSpeedAndDirection) {
    Engine::Node& node = Spawn("Animatable: {animationClip: clips/long, speed: 4}");
    // At speed 4 the one-second clip has moved the node back to 0 within 0.25 s, but the events
    // still come at 0.2 s and 0.6 s and the completion at 1 s. So 'a' is heard by 0.4 s, 'b' by
    // 0.9 s and 'c' only after that. The clip has two events, numbered 0 and 1, so 'x' on number 2
    // is never heard.
    node.Find<Animatable>()->PlayReverse().At(0).Then(Note('a')).At(1).Then(Note('b')).At(2).Then(Note('x')).Then(
        Note('c'));
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 100);
    EXPECT_EQ(HeardAfter(0.4f), "a");
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0);
    EXPECT_EQ(HeardAfter(0.5f), "ab");
    EXPECT_EQ(HeardAfter(1), "abc");
}

TEST_F(Animatables, WhichPlaysComplete) {
    const std::pair<std::string, std::string> cases[] = {
        {"{Animatable: {animationClip: clips/short}}", "ab"},  // The first is superseded.
        {"{Animatable: {animationClip: clips/short, repeat: Loop}}", ""},
        {"{active: false, Animatable: {animationClip: clips/short}}", "ab"},
    };
    for (const auto& [yaml, expected] : cases) {
        heard.clear();
        const auto animatable = Spawn(yaml).Find<Animatable>();
        animatable->Play().Then(Note('a'));
        animatable->Play().Then(Note('b'));
        EXPECT_EQ(HeardAfter(2), expected) << yaml;
    }
}

TEST_F(Animatables, ADelayedPlayActivatesItsNodeAndCallsOutAtItsEnd) {
    Engine::Node& node = Spawn(R"(
children:
  - name: Flash
    active: false
    Animatable: {animationClip: clips/short, enableOnPlay: true, delay: 0.3}
    Call: {callType: Finish, callEvent: [{target: ../Lamp, call: Node.SetActive, argument: true}]}
    Call#2: {callWhen: Animation, target: clips/long, callEvent: [{target: .., call: Node.SetActive, argument: false}]}
  - {name: Lamp, active: false})");
    // The delay of 0.3 s and the clip of 0.5 s end at 0.8 s, between the checks at 0.7 s and 0.9
    // s. The second Call waits for clips/long, which is not played, so the parent must stay
    // active.
    At<Animatable>("Flash").Play();
    RunSeconds(0.7f);
    EXPECT_TRUE(NodeAt("Flash").IsActive() && !NodeAt("Lamp").IsActive());
    RunSeconds(0.2f);
    EXPECT_TRUE(!NodeAt("Flash").IsActive() && NodeAt("Lamp").IsActive() && node.IsActive());
}

TEST_F(Animatables, ASetIsAwaitedAsLongAsItsLongestAwaitedUnit) {
    const auto unit = [&](const std::string& clip, bool skipAwait) {
        const auto animatable = Spawn("Animatable: {animationClip: " + clip + "}").Find<Animatable>();
        return AnimatableUnit{animatable, animatable->GetClip(), true, skipAwait};
    };
    // Only the short clip is awaited, so the set completes at 0.5 s although the long one runs on
    // to 1 s. The empty unit must not hold it up.
    const AnimatableUnit units[] = {unit("clips/long", true), unit("clips/short", false), {}};
    AnimatableUnit::PlaySet(units).Then(Note('a'));
    EXPECT_EQ(HeardAfter(0.4f), "");
    EXPECT_EQ(HeardAfter(0.2f), "a");
    EXPECT_TRUE(units[0].animatable->IsReverse() && !units[1].animatable->IsReverse());
}

TEST_F(Displayers, AShownOneRestsOnTheLastFrameAndAHiddenOneStaysHidden) {
    Engine::Node& node = Spawn("AnimatedDisplayer: {showing: true, showAnimation: clips/short}");
    auto& displayer = *node.Find<AnimatedDisplayer>();
    // No frame has run yet, so the node was put on the last frame directly, without playing the
    // clip.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 100);

    displayer.Hide().Then(Note('a'));
    // Asked for while the hiding has had no frame to run, this show returns an instant callback
    // and does not undo the hiding, whose own callback still comes.
    EXPECT_EQ(displayer.Show(), Callback::Instant);
    EXPECT_EQ(HeardAfter(1), "a");
    // Activating the node from outside must not bring a hidden displayer back.
    node.SetActive(true);
    EXPECT_FALSE(node.IsActive());

    displayer.Show().Then(Note('b'));
    // This show does play: it starts from the first frame and reaches 100 after half a second.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0);
    EXPECT_EQ(HeardAfter(1), "ab");
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 100);
}

TEST_F(Effects, CopiesLiveAsLongAsTheirLongestPartAndAreThenDestroyed) {
    Engine::Node& effector = Spawn("Effector: {}");
    Engine::Node& shelf = Spawn(R"(
children:
  - name: Burst
    CompositeEffect: {}
    children:
      - {AnimationEffect: {}, Animatable: {animationClip: clips/short}}
      - {name: Slow, AnimationEffect: {}, Animatable: {animationClip: clips/long}})");
    Effect& slow = At<Effect>("Slow");
    Engine::Node& burst = NodeAt("Burst");
    Effector::ShowEffect(At<Effect>("Burst"), {}).Then(Note('a'));
    slow.ShowAndDieAt({}).Then(Note('b'));
    // The copy plays, not the effect it was made from.
    EXPECT_FALSE(slow.IsShowing());

    // The short part is over at 0.5 s, but the burst lasts as long as Slow, 1 s, so both letters
    // fall between 0.9 s and 1.2 s.
    EXPECT_EQ(HeardAfter(0.9f), "");
    EXPECT_EQ(HeardAfter(0.3f), "ab");
    EXPECT_EQ(effector.ChildCount(), 0);
    // The two original parts and the copy of Slow, which is still there at 1.2 s although its
    // callback has come; a second later it is gone.
    EXPECT_EQ(burst.ChildCount(), 3);
    RunSeconds(1);
    EXPECT_EQ(burst.ChildCount(), 2);
    EXPECT_EQ(shelf.ChildCount(), 1);
}

TEST_F(Effects, ADestroyedTargetPointGivesWayToItsSuccessor) {
    // No frame runs between this destruction and the lookup, so the id must lead to the new point
    // without any later clean-up.
    Engine::DestroyNow(Spawn("TrailTargetPoint: {id: coins}"));
    Spawn("{name: Purse, TrailTargetPoint: {id: coins}}");
    EXPECT_EQ(TrailTargetPoint::Find("coins")->Name(), "Purse");
}

}  // namespace
