/*
 * Checks length, sampling and facing on a path of three child points, then the point count of its
 * curved form.
 */
#include "ui/framework/Path.h"

#include "support/EngineTest.h"

namespace {

using Engine::Vec3;
using Paths = EngineTest;

TEST_F(Paths, MeasuresSamplesAndFacesAlongItsPoints) {
    const std::string points = "children: [{}, {position: [3, 0, 0]}, {position: [3, 4, 0]}]}";
    Core::Path& straight = *Spawn("{Path: {}, " + points).Find<Core::Path>();
    EXPECT_FLOAT_EQ(straight.GetLength(), 7);
    // Sampling goes by points, not by distance: half of the length 7 would lie past the corner, at
    // {3, 0.5, 0}.
    ExpectNear(straight.GetPointAt(0.5f), {3, 0, 0});
    ExpectNear(straight.GetRotationAt(0.25f) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(straight.GetRotationAt(0.25f) * Vec3{0, 1, 0}, {0, 1, 0});
    ExpectNear(straight.AddPoint().Position(), {3, 4, 20});

    // Two stretches of 4 steps each, plus the starting point, make 9.
    EXPECT_EQ(Spawn("{Path: {curve: true, resolution: 4}, " + points).Find<Core::Path>()->GetPoints().size(), 9U);
}

}  // namespace
