/*
 * Checks the arithmetic of poses and the blending built on it, from adding two BlendEnds up to a
 * BlenderSet that drives a bone in a scene. Pose and Blending are two names for the same fixture,
 * which sorts the tests into two suites. The later tests rest on the earlier rules: a Blend
 * interpolates BlendEnds by ratio, and blenders add the result to a bone's rest pose.
 */
#include "profile/lum/BlendEndRecorder.h"
#include "profile/lum/Blender.h"
#include "profile/lum/BlenderSet.h"
#include "support/EngineTest.h"

namespace Lum {

namespace {

using Engine::Quaternion;
using Engine::Vec3;
using Pose = EngineTest;
using Blending = EngineTest;

TEST_F(Pose, OffsetsAddUnturnedAndDifferenceUndoesThem) {
    const BlendEnd base{{1, 0, 0}, Quaternion::AboutZ(90), Vec3::All(2)};
    const BlendEnd offset{{1, 1, 0}, Quaternion::AboutZ(30), Vec3::All(3)};

    EXPECT_EQ(base.Add(offset), (BlendEnd{{2, 1, 0}, Quaternion::AboutZ(120), Vec3::All(6)}));
    // The offset is scaled by the base but not turned by it: 1 + 2 * 1 = 3 and 0 + 2 * 1 = 2.
    // Turning it by the base's 90 degrees would give (-1, 2).
    EXPECT_EQ(base.AddInWorld(offset).location, (Vec3{3, 2, 0}));
    EXPECT_EQ(base.Add(offset).Difference(base), offset);
    // A ratio above 1 is clamped, so 1.5 ends exactly on the second pose.
    EXPECT_EQ(BlendEnd::Lerp(base, offset, 1.5f), offset);
    // Rotation takes the short way round: 340 degrees counts as -20, and half of that is -10.
    EXPECT_NEAR(BlendEnd::Lerp(BlendEnd::normal, {{}, Quaternion::AboutZ(340)}, 0.5f).Angle(), -10, 0.01);
}

TEST_F(Pose, AppliesInTheWorldOnlyWhatTheMaskNames) {
    Spawn("{name: Parent, scale: 2, position: [2, 0], children: [{name: Child}]}");
    const BlendEnd pose{{4, 2, 0}, Quaternion::AboutZ(45), Vec3::All(6)};

    pose.ApplyInWorld(NodeAt("Child"), BlendAffect::Location);
    // The parent sits at x 2 with scale 2, so world (4, 2) becomes local ((4 - 2) / 2, 2 / 2) =
    // (1, 1), with rotation and scale untouched.
    EXPECT_EQ(BlendEnd::Get(NodeAt("Child")), (BlendEnd{{1, 1, 0}}));
    pose.ApplyInWorld(NodeAt("Child"));
    EXPECT_EQ(BlendEnd::GetWorld(NodeAt("Child")), pose);
}

TEST_F(Pose, RecorderReadsWhatMovedAndRestoresIt) {
    BlendEndRecorder recorder;
    recorder.Record(Spawn("{name: Bones, children: [{name: Moved, position: [1, 0]}, {name: Still, rotation: 17}]}"));
    NodeAt("Moved").SetLocalPosition({3, 0, 0});

    EXPECT_EQ(recorder.ReadSceneObjectChanges(NodeAt("Moved")), (BlendEnd{{2, 0, 0}}));
    // Changes are measured against the recorded pose, so a bone that merely has a rotation of 17
    // reports none.
    EXPECT_FALSE(recorder.ReadSceneObjectChanges(NodeAt("Still")));
    recorder.Restore();
    EXPECT_EQ(NodeAt("Moved").LocalPosition().x, 1);
}

TEST_F(Blending, InterpolatesBetweenKeysFromZeroToOne) {
    const auto tableOf = [](const std::vector<float>& keys) {
        Blend blend;
        for (const float key : keys) {
            // Each key is stored as its own x, so the x that comes back tells which keys were
            // used.
            blend.SetBlendEnd(key, {{key, 0, 0}});
        }
        return blend;
    };
    const struct {
        std::vector<float> keys;
        float ratio;
        float expected;
    } cases[] = {
        {{}, 0.5f, 0},
        {{3}, 0.5f, 3},
        {{0, 1}, 0.25f, 0.25f},
        {{0, 0.5f, 1}, 0.75f, 0.75f},
        {{0, 1}, 7, 1},
        {{-1, 0, 1}, -0.5f, 0},
        {{-1, 0, 1}, -1, -1},
        {{0.2f, 0.8f}, 0.1f, 0.2f},
        {{0.2f, 0.8f}, 0.9f, 0.8f},
        {{0, 2}, 0.5f, 0},
    };
    // An empty table gives 0 and a single key is returned for any ratio. Otherwise ratios are
    // clamped to the outer keys, and keys outside 0 to 1 answer just to an exact match: with -1,
    // 0, 1 a ratio of -0.5 gives 0, but -1 gives -1.
    for (const auto& [keys, ratio, expected] : cases) {
        EXPECT_FLOAT_EQ(tableOf(keys).GetBlendEnd(ratio).location.x, expected) << testing::PrintToString(keys) << ratio;
    }
    // With several keys and none from 0 to 1 there is nothing to interpolate.
    EXPECT_THROW(tableOf({2, 3}).GetBlendEnd(0.5f), std::out_of_range);
}

TEST_F(Blending, BlendersLayerOnTheRestPoseAndPropagateBothWays) {
    Spawn(R"(
name: Rig
BlendManager: {}
BlenderSet: {update: false}
children:
  - {name: Bone, position: [10, 0]}
  - Blender: {name: Joy, ratio: 0.5, blends: [{affected: ../Bone, blendEnds: {0: {}, 1: {location: [4, 0]}}}]}
  - Blender:
      name: propagate JOY
      ratio: 0
      blends: [{affected: ../Bone, affects: Scale, blendEnds: {0: {}, 1: {location: [100, 0], scale: 3}}}]
)");
    RunFrames();
    // With update set to false a frame leaves the bone at rest.
    EXPECT_EQ(NodeAt("Bone").LocalPosition().x, 10);

    At<BlenderSet>("Rig").updateSteps = 2;
    RunFrames(2);
    // Joy at 0.5 adds half of 4 to the resting 10. Its ratio also passes to "propagate JOY",
    // matched regardless of case, whose scale becomes halfway from 1 to 3 while its location of
    // 100 is masked out. The x is 12 after two updates, not 14, because each starts from the rest
    // pose.
    EXPECT_EQ(BlendEnd::Get(NodeAt("Bone")), (BlendEnd{{12, 0, 0}, {}, Vec3::All(2)}));

    // As the active propagator this blender now passes its ratio of 1 to Joy, the reverse of
    // before.
    At<Blender>("propagate JOY").activePropagator = true;
    At<Blender>("propagate JOY").ratio = 1;
    RunFrames();
    EXPECT_EQ(At<Blender>("Joy").ratio, 0.5f) << "the counted frames are used up";
    At<BlenderSet>("Rig").UpdateBlenderSet();
    EXPECT_EQ(At<Blender>("Joy").ratio, 1);
}

}  // namespace

}  // namespace Lum
