/*
 * Puts parts on a bare avatar rig and checks how they replace, follow, cover and decorate one
 * another. Each part is a template defined in place by Part(); the rig wears an instance of it in
 * the space the part names. Most effects are read straight after a part is set or removed, but the
 * destruction of a replaced instance and the movement of attached parts are checked after a frame
 * has run.
 */
#include <gmock/gmock.h>

#include "profile/lum/Attach.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/RenderIndexSet.h"
#include "profile/lum/Submission.h"
#include "support/EngineTest.h"

namespace Lum {

namespace {

using Engine::Content;
using Engine::Vec3;
using testing::ElementsAre;

/// A bare rig, and parts that are written in place.
class Rig : public EngineTest {
protected:
    Rig() {
        Content().Define("order", "{type: RenderIndexSet, renderIndexValues: [Face, Hair, Hat]}");
        // The lookups through RenderIndexSet::Instance() in the last test rely on this order
        // having been initialized.
        Content().Load<RenderIndexSet>("order").Initialize();
    }

    // Returns the template, not a worn instance. Names count up from part0 in each test, as the
    // fixture is built anew, so a part can be referred to by its number if the order of the calls
    // is kept.
    AvatarComponent& Part(const std::string& space, const std::string& entries = "") {
        const std::string name = "part" + std::to_string(partCount++);
        Content().Define(name, "{AvatarComponent: {space: '" + space + "'}, " + entries + "}");
        return Content().Load<AvatarComponent>(name);
    }

    std::vector<std::string> Worn() const {
        std::vector<std::string> spaces;
        for (const auto& part : rig.GetAvatarComponents()) {
            spaces.push_back(part->Space());
        }
        return spaces;
    }

    AvatarControl& rig =
        *Spawn("{name: Rig, AvatarControl: {}, children: [{name: Set, AvatarComponentSet: {}}]}").Find<AvatarControl>();
    int partCount = 0;
};

TEST_F(Rig, APartReplacesTheOneInItsSpaceAndTakesItsPlace) {
    AvatarComponent& first = Part("Hair", "position: [1, 2]");
    // Setting a new template hands that template back, whereas setting the one already worn hands
    // back its existing instance. The space is looked up without regard to case or surrounding
    // blanks.
    EXPECT_EQ(&rig.SetAvatarComponent(first), &first);
    const auto instance = rig.GetAvatarComponent(" HAIR ");
    EXPECT_EQ(instance, &rig.SetAvatarComponent(first));

    AvatarComponent& second = Part("Hair", "position: [9, 9]");
    rig.SetAvatarComponent(second);
    EXPECT_THAT(rig.AvatarComponentTemplates(), ElementsAre(Engine::Ref(second)));
    // The newcomer takes the position of the part it replaces, (1, 2), over its own (9, 9).
    EXPECT_EQ(rig.GetAvatarComponent("Hair")->GetNode().LocalPosition(), (Vec3{1, 2, 0}));
    RunFrames();
    // The handle to the replaced instance is empty once a frame has passed.
    EXPECT_FALSE(instance);
}

TEST_F(Rig, FindsTheFirstOccupantAndRemovesTheLast) {
    rig.SetAvatarComponent(Part("Eyes"));
    // The two spaces overlap without being equal, so this part joins the first instead of
    // replacing it.
    rig.SetAvatarComponent(Part("Eyes Mouth"));

    EXPECT_EQ(rig.GetAvatarComponent("eyes")->Space(), "Eyes");
    EXPECT_EQ(rig.GetAvatarComponent("mouth")->Space(), "Eyes Mouth");
    // A lookup takes one space at a time; the combined text matches no part.
    EXPECT_FALSE(rig.GetAvatarComponent("Eyes Mouth"));
    rig.RemoveComponent("Eyes");
    EXPECT_THAT(Worn(), ElementsAre("Eyes"));
}

TEST_F(Rig, ADependencyLeavesOnlyWithItsOwner) {
    // Defines part0 without wearing it. It is worn through the dependency of the next part, and
    // removing it directly has no effect while that owner is there.
    Part("Arms");
    rig.SetAvatarComponent(Part("Body", "AvatarComponentDependencies: {templateDependencies: [part0]}"));

    rig.RemoveComponent("Arms");
    EXPECT_THAT(Worn(), ElementsAre("Body", "Arms"));
    rig.RemoveComponent("Body");
    EXPECT_THAT(Worn(), ElementsAre());
}

TEST_F(Rig, AttachesFollowAChainInOneFrameAndSurviveAnExchange) {
    const auto following = [](const std::string& space) {
        return "Attach: {target: Top, targetAvatarComponent: " + space + "}, ";
    };
    const auto topAt = [](const std::string& y) {
        return "children: [{name: Top, Target: {}, position: [0, " + y + "]}]";
    };
    // The parts go on in reverse, each before the one it follows, so an attach has to wait for its
    // target to arrive.
    rig.SetAvatarComponent(Part("Hat", following("Hair")));
    rig.SetAvatarComponent(Part("Hair", following("Face") + topAt("1")));
    rig.SetAvatarComponent(Part("Face", topAt("2")));
    RunFrames();

    NodeAt("Face").SetLocalPosition({5, 0, 0});
    RunFrames();
    // The move crosses both links: x 5 from the face, and y 2 from its Top plus 1 from the hair's
    // Top.
    EXPECT_EQ(NodeAt("Hat").Position(), (Vec3{5, 3, 0}));

    rig.SetAvatarComponent(Part("Face", topAt("4")));
    RunFrames();
    // The new face keeps the old one's place at x 5, and its Top at 4 plus the hair's 1 gives y 5.
    EXPECT_EQ(NodeAt("Hat").Position(), (Vec3{5, 5, 0}));

    rig.RemoveComponent("Hat");
    EXPECT_EQ(NodeAt("Hair/Top").ChildCount(), 0) << "the attach point is left behind";
    // Hair still follows a Top, so a face without one is refused.
    EXPECT_THROW(rig.SetAvatarComponent(Part("Face")), std::invalid_argument);
    rig.RemoveComponent("Face");
}

TEST_F(Rig, RefusesAttachesThatFollowThemselves) {
    Spawn("{name: Pair, children: [{name: A, Attach: {}}, {name: B, Attach: {}}]}");
    At<Attach>("A").AttachTo(NodeAt("B"));

    EXPECT_THROW(At<Attach>("B").AttachTo(NodeAt("B")), std::invalid_argument);
    // std::invalid_argument is itself a std::logic_error, so it is the message that tells this
    // refusal from the previous one.
    EXPECT_THAT([] { At<Attach>("B").AttachTo(NodeAt("A")); },
                testing::ThrowsMessage<std::logic_error>(testing::StartsWith("Circular reference in attach B")));
    RunFrames();
}

TEST_F(Rig, SubmissionsFindHoldersThatComeLaterAndGoHomeWhenTheyLeave) {
    // The submissions start inactive in their store, where shown() does not list them. Jewels goes
    // on before any face, so there are no Ear holders yet.
    rig.SetAvatarComponent(Part("Jewels", R"(children: [{name: Store, SubmissionManager: {}, children: [
        {name: Stud, active: false, Submission: {singular: true, addresses: [[Ear, Face]]}},
        {name: Hoop, active: false, Submission: {addresses: [[Ear, Face], [Ear, Face]]}}]}])"));
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const auto& submission : rig.GetNode().FindAllBelow<Submission>()) {
            names.push_back(submission->Name());
        }
        return names;
    };
    const std::string ears = "children: [{name: Ear, Holder: {}}, {name: Ear, Holder: {}}]";

    for (int face = 0; face < 2; ++face) {
        rig.SetAvatarComponent(Part("Face", ears));
        // Hoop names the ear twice and appears twice. The second round swaps the face, and
        // embedding again must not add further copies.
        EXPECT_THAT(shown(), testing::UnorderedElementsAre("Stud", "Hoop", "Hoop"));
        rig.EmbedAll();
        RunFrames();
        EXPECT_THAT(shown(), testing::UnorderedElementsAre("Stud", "Hoop", "Hoop"));
    }
    rig.RemoveComponent("Face");
    EXPECT_THAT(shown(), ElementsAre());
    // Both originals are back in the store and the extra hoop is gone.
    EXPECT_EQ(NodeAt("Store").ChildCount(), 2);
}

TEST_F(Rig, ThePartInFrontWinsAVisualSpace) {
    rig.SetAvatarComponent(Part("Hat", "children: [{name: Brim, VisualSpace: {space: Crown}}]"));
    rig.SetAvatarComponent(Part("Hair", "children: [{name: Bun, VisualSpace: {space: Crown}}]"));
    EXPECT_TRUE(NodeAt("Brim").IsActive());
    // Hat comes after Hair in the render order, so its Brim holds the shared space and Bun is
    // hidden until the hat leaves.
    EXPECT_FALSE(NodeAt("Bun").IsActive());

    rig.RemoveComponent("Hat");
    EXPECT_TRUE(NodeAt("Bun").IsActive());
    EXPECT_EQ(RenderIndexSet::Instance().GetSortingIndex("HAT"), 25);
    EXPECT_THROW(RenderIndexSet::Instance().GetSortingIndex("Tail"), std::invalid_argument);
}

}  // namespace

}  // namespace Lum
