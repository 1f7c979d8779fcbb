/*
 * Runs the moving widgets on spawned nodes for a set number of frames or seconds and compares the
 * node's position, scale, alpha, sprite or parent with values worked out by hand. Fifty frames
 * make one second here, so frame counts turn directly into parts of a period or fade. Most of the
 * setup is in the scene text, and a test reads its result only after the frames that produce it
 * have run.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"
#include "ui/widgets/BezierCurve.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/Pulser.h"
#include "ui/widgets/Rotator.h"
#include "ui/widgets/SpriteSheet.h"

namespace {

using MovingWidgets = EngineTest;

TEST_F(MovingWidgets, PulsesSwingBetweenTheirEndsUnlessFrozen) {
    auto& node = Spawn(R"(
name: Bob
position: [0, 10]
scale: 3
Pulser:
  pulses:
    - {affect: Position, pulseValue: {min: {set: true}, max: {vector: [0, 30]}, period: 2}}
    - {affect: ScaleValue, pulseValue: {period: 0}})");
    // The empty min stands for the node's own position, y 10. After 25 frames, a quarter of the 2
    // second period, the pulse is at its max of 30, and after 75, three quarters, at its min. The
    // period of 0 must leave the scale at 3.
    RunFrames(25);
    EXPECT_NEAR(node.LocalPosition().y, 30, 0.1);
    RunFrames(50);
    EXPECT_NEAR(node.LocalPosition().y, 10, 0.1);
    EXPECT_EQ(node.LocalScale().x, 3);
}

TEST_F(MovingWidgets, ATurnLoopsWhileEnabledAndIsShownOftenEnoughForItsSpeed) {
    auto& globe = Spawn("{name: Globe, Rotator: {degreesPerSecond: 40}}");
    RunFrames(50);
    EXPECT_NEAR(globe.LocalAngle(), 40, 0.1);
    EXPECT_TRUE(globe.HasLoopingMover());
    EXPECT_EQ(globe.LoopingPace(), Rotator::PaceOf(40));
    globe.Find<Rotator>()->SetEnabled(false);
    EXPECT_FALSE(globe.HasLoopingMover());

    EXPECT_EQ(Rotator::PaceOf(1), Engine::Node::kAmbientPace) << "a slow turn is shown as scenery is";
    EXPECT_LT(Rotator::PaceOf(30), Rotator::PaceOf(-60)) << "either way round";
    EXPECT_EQ(Rotator::PaceOf(120), Rotator::PaceOf(1000)) << "and never more often than a cap";
    // Shown on a whole share of the frames that the resting game steps, the frames of a turn keep an even beat.
    for (const float speed : {24.0f, 30.0f, 40.0f, 60.0f, 90.0f, 1000.0f}) {
        // The highest pace divided by this one is the number of steps from one shown frame to the
        // next. A fraction would make the gaps uneven, so it has to be whole.
        const float framesAPace = Rotator::PaceOf(1000) / Rotator::PaceOf(speed);
        EXPECT_FLOAT_EQ(framesAPace, std::round(framesAPace)) << speed;
        // A shown frame may turn by 5 degrees at most, so 60 degrees a second needs a pace of
        // about 12. At speeds where even the capped pace gives larger steps, the step at the cap
        // is the limit instead.
        EXPECT_LE(speed / Rotator::PaceOf(speed), std::max(5.0f, speed / Rotator::PaceOf(1000)) + 0.01f)
            << "degrees a shown frame at " << speed;
    }
}

TEST_F(MovingWidgets, ANudgeShiftsOnePulseAfterAnotherAndStays) {
    auto& node = Spawn(R"(
name: Sign
CanvasGroup: {}
Pulser:
  pulses:
    - {affect: ScaleValue, pulseValue: {max: {value: 1}, pulseType: Linear, period: 1e6}}
    - {affect: Alpha, pulseValue: {max: {value: 1}, pulseType: Linear, period: 1e6}})");
    // With a period of 1e6 seconds the pulses themselves hardly move, so what is measured comes
    // from the nudge. After 3 seconds the scale has finished its shift and stays at 1, while the
    // alpha, which comes second, is halfway.
    node.Find<Pulser>()->Nudge(Engine::Curve::Named("linear"));
    RunFrames(150);
    EXPECT_NEAR(node.LocalScale().x, 1, 0.02);
    EXPECT_NEAR(node.Find<Engine::CanvasGroup>()->alpha, 0.5, 0.02);
}

TEST_F(MovingWidgets, AFadeWaitsAndTakesOverFromTheLast) {
    auto& node = Spawn("{name: Sign, CanvasGroup: {alpha: 0}, Fader: {delay: 1, time: 1}}");
    const float& alpha = node.Find<Engine::CanvasGroup>()->alpha;
    node.Find<Fader>()->Show();
    // One second of delay and half of the one second fade give 0.5.
    RunSeconds(1.5f);
    EXPECT_NEAR(alpha, 0.5, 0.05);
    // The new fade has to start from the current alpha. Three frames are 0.06 s, a fifth of 0.3 s,
    // so a linear fade from 0.5 is near 0.4, whereas one starting from 1 would be near 0.8 and
    // outside the tolerance.
    node.Find<Fader>()->Hide(0, 0.3f);
    RunFrames(3);
    EXPECT_NEAR(alpha, 0.45, 0.08);
    RunSeconds(1);
    EXPECT_EQ(alpha, 0);
}

TEST_F(MovingWidgets, AFadeCutShortByItsNodesDeactivationLandsWhereItWasGoing) {
    auto& node = Spawn("{name: Sign, CanvasGroup: {alpha: 1}, Fader: {time: 1}}");
    const float& alpha = node.Find<Engine::CanvasGroup>()->alpha;
    node.Find<Fader>()->Hide();
    RunSeconds(0.5f);
    // The fade is only half done here, and deactivation must put alpha at the target 0 instead of
    // leaving it near 0.5.
    node.SetActive(false);
    EXPECT_EQ(alpha, 0);
    // Once the fade is over, leaving keeps what is there.
    node.SetActive(true);
    node.Find<Fader>()->Show(0, 0.4f);
    RunSeconds(0.2f);
    // HideNow must also drop the Show that is still running. If that fade were kept, the
    // deactivation below would carry alpha to its target of 1.
    node.Find<Fader>()->HideNow();
    EXPECT_EQ(alpha, 0);
    node.SetActive(false);
    EXPECT_EQ(alpha, 0);
}

TEST_F(MovingWidgets, ASpriteSheetRestsRunsAndPausesOnItsStartFrame) {
    // A start index outside the list wraps round: -3 with two sprites becomes 1, the lock.
    auto& node = Spawn(
        "{name: Coin, Image: {}, SpriteSheet: {speed: 0.5, startIndex: -3, "
        "sprites: [art/icons/coin, art/icons/lock]}}");
    // This is a reference and follows the image as it changes, while start below is a copy that
    // keeps the sprite of that moment.
    const auto& sprite = node.Find<Engine::Image>()->sprite;
    RunSeconds(1.4f);
    const auto start = sprite;
    EXPECT_THAT(start->Name(), testing::EndsWith("lock"));
    // The start frame is kept as the one it names.
    const auto& sheet = *node.Find<SpriteSheet>();
    EXPECT_EQ(Engine::TypeOf<SpriteSheet>().FindField("startIndex")->Get(Engine::Value::Of(sheet)).View().ToText(),
              "1");
    // The pause does not act at once: 0.3 s later another sprite is still shown, and the sheet
    // stops only when it is back at its start frame.
    node.Find<SpriteSheet>()->PauseAfterCurrentCycle();
    RunSeconds(0.3f);
    EXPECT_NE(sprite, start);
    RunSeconds(2);
    EXPECT_EQ(sprite, start);
    EXPECT_FALSE(node.Find<SpriteSheet>()->IsPlaying());
}

TEST_F(MovingWidgets, TheScaleFollowsTheShapeOfTheScreen) {
    auto& node = Spawn("{name: Board, AspectRatioScaler: {scales: [[[9, 17], 3], [[9, 20], 2]]}}");
    // For a width of 9 the heights are 21, 18, 21 and 16. The 21 lies beyond the 9:20 entry and
    // takes its scale, 16 lies before 9:17, and 18 falls between the two and takes the scale of
    // 9:17, the nearer one. Going back to 2100 shows that the scale can change both ways.
    for (const auto& [height, scale] : {std::pair{2100, 2}, {1800, 3}, {2100, 2}, {1600, 3}}) {
        Engine::Camera::Main().SetScreenSize(900, height);
        RunFrames();
        EXPECT_EQ(node.LocalScale().x, scale) << height;
    }
}

TEST_F(MovingWidgets, AMaskAreaTakesInWhatEntersIt) {
    Spawn(R"(
name: Box
Image: {}
children:
  - {name: Mask, position: [500, 0], Rect: {size: 100}, Image: {}, MaskArea: {areaToMask: .}}
  - {name: Card, Image: {}})");
    RunFrames();
    EXPECT_EQ(NodeAt("Card").Parent()->Name(), "Box");
    // The mask is 100 wide around x 500, so 520 is inside it, while the card's first position at 0
    // was not.
    NodeAt("Card").SetPosition({520, 0, 0});
    RunFrames();
    EXPECT_EQ(NodeAt("Card").Parent()->Name(), "Mask");
    // The change of parent must keep the world position. Keeping the local one instead would put
    // the card at 1020.
    EXPECT_EQ(NodeAt("Card").Position().x, 520);
}

TEST_F(MovingWidgets, ACurveBendsToItsHandlesAndFollowsItsPoints) {
    auto& curve = *Spawn(R"(
name: Curve
BezierCurve: {points: [A, B]}
children:
  - {name: A, BezierPoint: {handle2: [0, 100]}}
  - {name: B, position: [100, 0], BezierPoint: {handle1: [0, 100]}})")
                       .Find<BezierCurve>();
    // The handles are relative to their points, so the control points are (0,0), (0,100),
    // (100,100) and (100,0). That cubic is exactly 200 long, and its middle is at y = 3/8 * 100 +
    // 3/8 * 100 = 75.
    EXPECT_NEAR(curve.Length(), 200, 0.5);
    EXPECT_NEAR(curve.GetPointAt(0.5f).y, 75, 0.1);
    EXPECT_NEAR(curve.GetPointAt(0.9999f).x, 100, 0.1);
    NodeAt("B").SetPosition({500, 0, 0});
    RunFrames();
    // The straight line between the points is now 500, so a curve that has followed B must be
    // longer than that.
    EXPECT_GT(curve.Length(), 500);
}

TEST_F(MovingWidgets, DisplaysAreLaidAlongTheCurveAndTheirParentWrapsThem) {
    Spawn(R"(
name: Map
BezierCurve: {points: [A, B]}
PathAlignDisplayManager: {curve: ., pathAlignParent: Row, spacing: 100, recalculatePath: true, trimParents: true}
children:
  - {name: A, BezierPoint: {}}
  - {name: B, position: [1000, 0], BezierPoint: {}}
  - name: Row
    Rect: {size: 5000}
    children:
      - {name: First, Rect: {size: 20, anchor: top}, PathAlignDisplay: {padding: [10, 50]}}
      - {name: Second, Rect: {size: 20}, PathAlignDisplay: {}}
      - {name: Beyond, Rect: {size: 20}, PathAlignDisplay: {padding: [2000, 0]}})");
    // Each display stands at the previous one's position plus its second padding, the spacing and
    // its own first padding. First is at 100 + 10 = 110 and Second at 110 + 50 + 100 = 260. Beyond
    // would be at 2360, past the end of the curve, and is held just short of it at 999.
    for (const auto& [name, x] : {std::pair{"First", 110}, {"Second", 260}, {"Beyond", 999}}) {
        EXPECT_NEAR(NodeAt(name).Position().x, x, 0.5) << name;
        EXPECT_NEAR(NodeAt(name).Position().y, 0, 0.01) << name;
    }
    // Row shrinks from 5000 to the outer edges of its displays, half a size of 20 beyond their
    // centres: 110 - 10 = 100 and 999 + 10 = 1009. The displays must keep their world positions
    // while it does.
    const auto corners = NodeAt("Row").GetRect()->WorldCorners();
    EXPECT_NEAR(corners[0].x, 100, 0.5);
    EXPECT_NEAR(corners[2].x, 1009, 0.5);
    EXPECT_NEAR(corners[2].y, 10, 0.01);
}

}  // namespace
