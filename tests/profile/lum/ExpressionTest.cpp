/*
 * Plays expressions on a rig and tells from the rig's own position which clip runs and how far it
 * has come. The fixture defines three clips and a manager whose expressions come from its own set,
 * from rotating sources and from two providers of different priority. Tests either draw
 * expressions by type without playing them or play them and let frames pass.
 */
#include <gmock/gmock.h>

#include "engine/animation/Clip.h"
#include "profile/lum/ExpressionManager.h"
#include "support/EngineTest.h"

namespace Lum {

namespace {

using testing::ElementsAre;

/// A rig whose clips tell by its x which of them is playing, and by its y for how long.
class Expressions : public EngineTest {
protected:
    Expressions() {
        for (const std::string x : {"1", "2", "3"}) {
            // The x stays at the clip's number while y climbs linearly from 0 to 1 in one second,
            // so y reads as seconds played.
            Engine::Content().Define(
                "c" + x, "{type: Clip, ease: Linear, tracks: {position: {0: [" + x + ", 0], 1: [" + x + ", 1]}}}");
        }
        Spawn(R"(
name: Rig
AvatarControl: {}
ExpressionManager:
  expressionSet:
    expressions: [[Default, c1, 0], [Victor, c2, 0], [Pose, c2, 0], [Backed, c3, 0]]
    sources:
      - {sourceName: Round, rotation: RoundRobin, expressions: [[A, c1], [B, c2], [C, c3]]}
      - {sourceName: Backed, rotation: NonRepeatingRandom, expressions: [[Only, c1]]}
      - {sourceName: Lonely, rotation: NonRepeatingRandom, expressions: [[Only, c1]]}
ExpressionSetProvider: {priority: 5, expressionSet: {expressions: [[Pose, c3, 0]]}}
ExpressionSetProvider#2: {priority: 0, expressionSet: {expressions: [[Victor, c3, 0]]}}
)");
    }

    static ExpressionManager& Manager() { return At<ExpressionManager>("Rig"); }

    // Every call counts as a draw and moves the type's rotation on. A type that yields no
    // expression must not be asked for here, since the result is dereferenced.
    static std::vector<std::string> Draw(std::string_view type, int count) {
        std::vector<std::string> names;
        while (count-- > 0) {
            names.push_back(Manager().GetExpression(type)->AnimationName());
        }
        return names;
    }
};

TEST_F(Expressions, AreChosenByPriorityAndRotation) {
    // The provider with priority 5 beats the manager's own set, while the one with priority 0
    // loses to it.
    EXPECT_THAT(Draw("Pose", 1), ElementsAre("Pose_c3"));
    EXPECT_THAT(Draw("Victor", 1), ElementsAre("Victor_c2"));
    // Round robin steps before it picks, so the second entry comes first.
    EXPECT_THAT(Draw("Round", 4), ElementsAre("B_c2", "C_c3", "A_c1", "B_c2"));
    // The source's single entry may not come twice running, so the second draw falls back on the
    // plain expression of the same name.
    EXPECT_THAT(Draw("Backed", 3), ElementsAre("Only_c1", "Backed_c3", "Only_c1"));
}

TEST_F(Expressions, GoOnUnlessOverriddenAndGiveWayToTheDefault) {
    const Engine::Node& rig = NodeAt("Rig");
    Manager().ChangeDefaultTo("Pose");
    // Ten frames take 0.2 seconds. Playing the running expression again carries on to 0.4, and a
    // restart brings it back to 0.2.
    for (const auto& [restart, time] : {std::pair{false, 0.2}, {false, 0.4}, {true, 0.2}}) {
        Manager().Play("Victor", restart);
        RunFrames(10);
        EXPECT_NEAR(rig.LocalPosition().y, time, 0.001);
    }
    // Outlasts the one-second clip, after which the new default takes over with c3, x 3.
    RunSeconds(1);
    EXPECT_EQ(rig.LocalPosition().x, 3);
}

TEST_F(Expressions, ThatCannotBeHadAreLoggedAndPlayNothing) {
    // Uses up the single entry, which has no plain expression behind it, so the Play that follows
    // finds nothing.
    Draw("Lonely", 1);
    Manager().Play("Lonely");
    Manager().Play("Unheard of");
    RunFrames();

    EXPECT_EQ(TakeLog(Engine::Log::Level::Warning).size(), 2U);
    EXPECT_EQ(NodeAt("Rig").LocalPosition().x, 1);
}

}  // namespace

}  // namespace Lum
