/*
 * Moves nodes with a Mover, once along a curve between two nodes and once with easing towards a
 * world position. Both tests look at the way there as well as the end.
 */
#include "ui/framework/Mover.h"

#include "support/EngineTest.h"

namespace {

using Engine::Vec3;

struct MoveLog : Engine::Component, Mover::MoverComponent {
    void OnMoveStart() override { heard += "start "; }
    void OnMoveComplete() override { heard += "complete "; }

    std::string heard;
};

using Movers = EngineTest;

TEST_F(Movers, ACurveLeansAlongTheWayAndCallsBackBeforeTellingItsComponents) {
    Spawn(R"(
children:
  - name: Card
    Mover:
      movement: {type: CurveMovement, localOffset: {multiplier: 2, x: {keys: [[0, 0], [0.5, 1], [1, 0]]}}}
  - {name: Deck, position: [10, 0, 0]}
  - {name: Table, scale: 3, children: [{name: Seat, position: [10, 0, 0]}]})");
    Engine::Node& card = NodeAt("Card");
    MoveLog& log = card.Add<MoveLog>();
    // Seat lies at 10 under a parent scaled by 3, so at 30 in the world. Only the location is
    // carried over, so the card keeps its scale of 1.
    At<Mover>("Card").MoveFromTo(NodeAt("Deck"), NodeAt("Seat"), TransformStateAffect::Location).Then([&] {
        log.heard += "arrived ";
    });

    RunSeconds(0.5f);
    // Halfway from 10 to 30 is 20, and the curve's peak of 1 times the multiplier 2 gives the lean
    // of 2.
    ExpectNear(card.Position(), {20, -2, 0}, 0.5f);  // To the right of the way.
    RunSeconds(1);
    ExpectNear(card.Position(), {30, 0, 0});
    EXPECT_EQ(card.LocalScale(), Vec3::All(1));
    EXPECT_EQ(log.heard, "start arrived complete ");
}

TEST_F(Movers, AnEasedMoveArcsAndArrivesWithinThirtyFiveSteps) {
    Spawn("{scale: 2, children: [{name: Stone, Mover: {movement: {type: MathMovement, globalLean: [0, 30, 0]}}}]}");
    Mover& mover = At<Mover>("Stone");
    mover.SetWorldMovementTarget({400, 0, 0});
    float highest = 0;
    for (int step = 0; step < 35; ++step) {
        RunFrames();
        highest = std::max(highest, mover.GetNode().LocalPosition().y);
    }
    EXPECT_TRUE(mover.IsAtTarget());
    EXPECT_NEAR(highest, 30, 1);
    // The parent's scale of 2 turns the world target 400 into a local 200.
    ExpectNear(mover.GetNode().LocalPosition(), {200, 0, 0}, 0.1f);
}

}  // namespace
