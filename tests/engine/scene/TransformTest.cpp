/*
 * Places nodes and rects under parents and checks the resulting positions, corners and offsets.
 * Values are read straight after each write, with no frame run between, so nothing may be left
 * stale until the next one.
 */
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

using Transforms = EngineTest;

constexpr float kClose = 1e-3f;

TEST_F(Transforms, ReparentingKeepsTheLocalOrTheWorldPlacement) {
    Node& parent = Spawn("{position: [10, 0], rotation: 90, scale: 2}");
    Node& node = Spawn("{position: [1, 0]}");

    node.SetParent(parent);
    // The local [1, 0] is scaled to [2, 0], turned by 90 degrees to [0, 2] and moved by [10, 0].
    EXPECT_LT(Distance(node.Position(), Vec3{10, 2, 0}), kClose);

    node.SetParent(nullptr, Keep::World);
    EXPECT_LT(Distance(node.LocalPosition(), Vec3{10, 2, 0}), kClose);
    EXPECT_NEAR(node.LocalAngle(), 90, kClose);
    EXPECT_EQ(node.LocalScale(), Vec3::All(2));
    // A node under its own child would close a loop.
    EXPECT_THROW(parent.SetParent(Node::Create("Child", parent)), std::invalid_argument);
}

TEST_F(Transforms, ARectFollowsItsParentAndItsNodeStraightAfterAWrite) {
    Spawn(R"(
name: Panel
Rect: {size: [200, 100]}
children: [{name: Bar, Rect: {anchor: stretch_top, pivot: [0.5, 1], size: [-20, 10], position: [0, -5]}}])");
    Rect& bar = At<Rect>("Bar");
    // The bar is 200 - 20 = 180 wide, so its left edge is at -90. Its top is 5 below the panel's
    // top at 50, and its bottom 10 lower, at 35.
    EXPECT_EQ(bar.WorldCorners()[0], (Vec3{-90, 35, 0}));

    At<Rect>("Panel").SetSizeDelta({400, 200});
    EXPECT_EQ(bar.WorldCorners()[2], (Vec3{190, 95, 0}));

    bar.GetNode().SetPosition({});
    EXPECT_EQ(bar.AnchoredPosition(), (Vec2{0, -100}));

    // The right and top edges stay put: the width is 400 - 0 - 10 = 390, the height 150 - 100 =
    // 50.
    bar.SetOffsetMin({0, -150});
    EXPECT_EQ(bar.Size(), (Vec2{390, 50}));
    EXPECT_EQ(bar.OffsetMax(), (Vec2{-10, -100}));
}

}  // namespace
