/*
 * Checks how many particles a system holds over time and where it draws them. The first test steps
 * a system through emission and decay while watching the shared random source; the second carries
 * a single particle and reads the vertices it is drawn with.
 */
#include "engine/animation/ParticleSystem.h"
#include "engine/base/Random.h"
#include "engine/graphics/Painter.h"
#include "support/EngineTest.h"

namespace Engine {

namespace {

using Particles = EngineTest;

TEST_F(Particles, EmitByRateAndBurstThenDieOutWithoutTouchingTheGamesRandomSource) {
    Random::Seed(1);
    const float firstDraw = Random::Real();
    // Seeding again rewinds the source, so the last check gets firstDraw if the system took no
    // draws from it meanwhile.
    Random::Seed(1);
    Spawn("{name: Sparks, ParticleSystem: {playOnEnable: true, emissionRate: 10.5, bursts: [[0, 5]], lifetime: 2}}");
    const auto& system = At<ParticleSystem>("Sparks");

    RunFrames();
    EXPECT_EQ(system.ParticleCount(), 5);
    RunSeconds(1.5f);
    // These are the burst's 5 and 10 from the rate. Emission has ended, and with a lifetime of 2
    // seconds none has expired yet.
    EXPECT_EQ(system.ParticleCount(), 15);
    EXPECT_FALSE(system.IsEmitting());
    RunSeconds(1.6f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_EQ(Random::Real(), firstDraw);
}

TEST_F(Particles, AreCarriedByAVelocityInTheNodesScale) {
    Spawn("{name: Sparks, scale: 0.01, ParticleSystem: {sprite: art/icons/coin, lifetime: 2, size: 100}}");
    auto& system = At<ParticleSystem>("Sparks");
    system.Emit(1);
    system.SetVelocity({300, 0, 0});
    RunFrames(50);

    DrawList list;
    Painter painter(list, {{-10, -10}, {10, 10}});
    system.Draw(painter);
    ASSERT_EQ(list.vertices.size(), 4U);
    // 300 units a second for 50 frames, or one second, at a scale of 0.01 moves the centre to 3.
    // The size of 100 becomes 1, so the corners lie at 2.5 and 3.5.
    EXPECT_NEAR(list.vertices[0].position.x, 2.5, 0.001);
    EXPECT_NEAR(list.vertices[2].position.x, 3.5, 0.001);
}

}  // namespace

}  // namespace Engine
