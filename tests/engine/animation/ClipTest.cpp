/*
 * Checks clips, which animate described fields of a node and its children, and the state machine
 * that picks among them. The tests define clips as content text, play them on a small node and
 * step time by hand, then compare positions with values worked out from the keys. Frames last 0.02
 * seconds, so the frame counts translate directly into clip time.
 */
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/StateMachine.h"
#include "engine/graphics/Graphic.h"
#include "support/EngineTest.h"

namespace Engine {

namespace {

class Clips : public EngineTest {
protected:
    Clip& Define(const std::string& name, const std::string& fields) {
        // Linear is preset, so a value halfway between two keys is the plain average unless a key
        // names its own ease.
        Content().Define(name, "{type: Clip, ease: Linear, " + fields + "}");
        return Content().Load<Clip>(name);
    }

    // The y of 7 shows whether a track for x leaves the other axis alone. The node must be
    // declared before the player, which is looked up on it during initialization.
    Node& node = Spawn("{name: Box, position: [0, 7], ClipPlayer: {}, CanvasGroup: {}, children: [{name: Lid}]}");
    ClipPlayer& player = *node.Find<ClipPlayer>();
};

TEST_F(Clips, MoveAnyDescribedNumberAndEndExactly) {
    const Clip& clip = Define("clip", R"(events: [0.4, 0.1], tracks: {
        position.x: {0: 0, 1.01: 101}, CanvasGroup.alpha: {0: 0, 1 In: 1},
        'Lid:scale': {0: 1, 1: [3, 5]}, 'Lid:active': {0: true, 0.6: false}})");
    EXPECT_EQ(clip.Length(), 1.01f);
    // The events were given as 0.4 and 0.1, so loading has sorted them by time.
    EXPECT_EQ(clip.Events().front().time, 0.1f);

    player.Play(clip);
    // 25 frames are 0.5 seconds: x is halfway to 100, and the key marked In gives 0.5 squared,
    // 0.25, instead of 0.5.
    RunFrames(25);
    EXPECT_NEAR(node.LocalPosition().x, 50, 0.01);
    EXPECT_NEAR(node.Find<CanvasGroup>()->alpha, 0.25, 0.001);
    EXPECT_TRUE(NodeAt("Lid").IsActive());

    RunSeconds(1);
    // The clip has passed its end at 1.01, which is no whole number of frames, and must still land
    // exactly on the last keys.
    EXPECT_EQ(node.LocalPosition(), (Vec3{101, 7, 0}));
    EXPECT_EQ(NodeAt("Lid").LocalScale(), (Vec3{3, 5, 1}));
    EXPECT_FALSE(NodeAt("Lid").IsActive());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Clips, WrapAndRunBackward) {
    ClipPlayer::State& state = player.StateOf(Define("clip", "tracks: {position.x: {0: 0, 1: 100}}"));
    const struct {
        WrapMode wrap;
        float speed;
        float x;
        bool isPlaying;
        /// And so moves its node as ambient motion does.
        bool loops;
    } cases[] = {{WrapMode::Default, 1, 100, false, false}, {WrapMode::Once, -0.5f, 40, true, false},
                 {WrapMode::Loop, 1, 20, true, true},       {WrapMode::Loop, -1, 80, true, true},
                 {WrapMode::PingPong, 1, 80, true, true},   {WrapMode::ClampForever, 1, 100, true, false}};
    for (const auto& each : cases) {
        state.time = 0;
        state.wrap = each.wrap;
        state.speed = each.speed;
        player.Play(state);
        // 60 frames are 1.2 seconds of a one-second clip. Loop wraps to 0.2, and backward to 0.8;
        // PingPong turns back to 0.8. Once at speed -0.5 starts from the end and reaches 1 - 0.6 =
        // 0.4. ClampForever stays at 100 and still counts as playing, but not as looping.
        RunFrames(60);
        EXPECT_NEAR(node.LocalPosition().x, each.x, 0.01);
        EXPECT_EQ(player.IsPlaying(), each.isPlaying);
        EXPECT_EQ(node.HasLoopingMover(), each.loops);
    }
    player.Stop();
    EXPECT_FALSE(node.HasLoopingMover());
}

TEST_F(Clips, SkipAMissingChildAndFindItsSuccessor) {
    player.Play(Define("clip", "wrap: Loop, length: 1, tracks: {'Lid:rotation': {0: 30}}"));
    // The clip goes on while its target is gone, and the name is looked up again, so a new child
    // called Lid takes over the track.
    DestroyNow(NodeAt("Lid"));
    RunFrames();
    Node::Create("Lid", node);
    RunFrames();
    EXPECT_EQ(NodeAt("Lid").LocalAngle(), 30);
}

TEST_F(Clips, CrossFadeThenFollowTheQueueBackToRest) {
    auto& idle = player.StateOf(Define("idle", "wrap: Loop, length: 1, tracks: {position.x: {0: 10}}"));
    auto& jump = player.StateOf(Define("jump", "length: 1, tracks: {position: {0: [20, 107]}}"));
    player.Play(idle);
    player.CrossFade(jump, 0.4f);
    player.CrossFadeQueued(idle, 0.2f);

    // After 0.2 of the fade's 0.4 seconds both clips weigh half: x is (10 + 20) / 2 = 15. The idle
    // clip has no track for y, so y blends from the resting 7 to 107 and gives 57.
    RunFrames(10);
    EXPECT_NEAR(Distance(node.LocalPosition(), {15, 57, 0}), 0, 0.01);
    RunFrames(35);
    EXPECT_EQ(node.LocalPosition(), (Vec3{20, 107, 0}));
    RunSeconds(0.5f);
    // The queued fade back has ended, and y has returned to the resting 7 although no track of the
    // idle clip sets it.
    EXPECT_EQ(node.LocalPosition(), (Vec3{10, 7, 0}));
    EXPECT_TRUE(idle.IsPlaying());
    EXPECT_FALSE(jump.IsPlaying());
}

TEST_F(Clips, RefuseTracksThatNameNothing) {
    int count = 0;
    for (const std::string track :
         {"Nothing.alpha: {0: 1}", "position.q: {0: 1}", "name: {0: 1}", "scale: {0 Wobbly: 1}"}) {
        // The tracks name a missing component, a missing axis, a field that is not a number and an
        // unknown ease. Each gets its own content name, so no definition replaces another.
        EXPECT_THROW(Define("bad" + std::to_string(count++), "tracks: {" + track + "}"), ContentError) << track;
    }
}

TEST_F(Clips, StateMachineTakesTriggersInOrderAndCatchesUpAfterHiding) {
    Define("left", "tracks: {position.x: {0: 0, 1: -5}}");
    Define("right", "tracks: {position.x: {0: 0, 1: 5}}");
    Node& stage = Spawn(R"(
name: Stage
StateMachine:
  layers:
    - state: A
      states: {A: left, B: left, C: right}
      transitions: [{trigger: One, to: B}, {trigger: Two, from: [B], to: C}, {when: {Home: true}, to: A}]
)");
    StateMachine& machine = *stage.Find<StateMachine>();
    // The transition for Two starts from B alone, so in A it changes nothing; One must come first.
    machine.SetTrigger("Two");
    EXPECT_EQ(machine.CurrentState(), "A");
    machine.SetTrigger("One");
    machine.SetTrigger("Two");
    RunSeconds(2);
    EXPECT_EQ(stage.LocalPosition().x, 5);

    stage.SetActive(false);
    machine.SetBool("Home", true);
    stage.SetActive(true);
    // No frame has run since the node was shown again, yet x is already at the end of the left
    // clip, -5, and not at its start, 0.
    EXPECT_EQ(stage.LocalPosition().x, -5);
}

}  // namespace

}  // namespace Engine
