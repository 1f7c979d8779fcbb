/*
 * Dresses an avatar rig in looks made of catalogue wares, then reads world poses, sorting orders,
 * colours, masks and node counts back from the scene. Each test starts by dressing the fixture's
 * rig in its look, and dresses it again after changing what is worn through a look. Nodes are
 * found by path, so the assertions depend on the node names inside the wares.
 */
#include "engine/graphics/SpriteRenderer.h"
#include "profile/avatars/AvatarTest.h"
#include "profile/avatars/Costume.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/Blender.h"
#include "profile/lum/ExpressionManager.h"

namespace {

using Engine::SpriteRenderer;

class Wardrobe : public AvatarTest {
protected:
    // A sorting group on the node decides its order; without one the node's own sprite renderer is
    // asked, so such a path has to name a sprite.
    static int OrderOf(std::string_view path) {
        const auto group = NodeAt(path).Find<Engine::SortingGroup>();
        return group ? group->sortingOrder : At<SpriteRenderer>(path).sortingOrder;
    }

    Lum::AvatarControl& rig = MakeRig(Spawn("{name: Canvas, scale: 0.01}"));
    Look look = Wearing({"hats/cap", "accessories/spectacles", "hair/bun", "faces/round", "bodies/coat"});
};

TEST_F(Wardrobe, ASwappedFaceKeepsEverythingOnItDuringEveryExpression) {
    Dress(rig, look);
    const std::vector<std::string> faces = Catalogue("faces");
    std::size_t swaps = 0;
    for (const char* type : kExpressionTypes) {
        rig.GetExpressionManager()->Play(type);
        RunSeconds(0.3f);
        // The counter is raised before use, so with four faces the swaps take index 1, 2, 3, 0, 1
        // and so on. Each swap lands 0.3 seconds into the expression just started.
        rig.SetAvatarComponent(*WareOf(faces[++swaps % faces.size()]).GetContent<Lum::AvatarComponent>());
        RunFrames();

        // Read afresh after every swap, since the running expression may have moved the head.
        const auto head = Lum::BlendEnd::GetWorld(NodeAt("Neck/Head"));
        for (const char* path : {"Features/Face", "Features/Hair", "Accessories/Hat"}) {
            EXPECT_EQ(Lum::BlendEnd::GetWorld(NodeAt(path)), head) << type << " " << path;
        }
        EXPECT_EQ(Lum::BlendEnd::GetWorld(NodeAt("Bridge/Frame")), Lum::BlendEnd::GetWorld(NodeAt("Face/Features")))
            << type;
        EXPECT_LT(OrderOf("Torso"), OrderOf("Face/Head"));
        EXPECT_LT(OrderOf("Face/Head"), OrderOf("Hair/Front"));
        EXPECT_LT(OrderOf("Hair/Front"), OrderOf("Hat/Picture"));
    }
}

TEST_F(Wardrobe, AHatCoversTheHairUntilItComesOff) {
    // One trait colours two places: the black set here is checked on both Hair/Top and LeftBrow
    // below.
    look.SetTraitValue({"Hair", Engine::kBlack});
    Dress(rig, look);
    EXPECT_FALSE(NodeAt("Hair/Top").IsActive());
    EXPECT_EQ(At<SpriteRenderer>("Front/Locks").maskInteraction, Engine::MaskInteraction::Outside);

    look.Unequip(WareOf("hats/cap"));
    Dress(rig, look);
    EXPECT_TRUE(NodeAt("Hair/Top").IsActive());
    EXPECT_EQ(At<SpriteRenderer>("Front/Locks").maskInteraction, Engine::MaskInteraction::None);
    EXPECT_EQ(At<SpriteRenderer>("Hair/Top").color, Engine::kBlack);
    EXPECT_EQ(At<SpriteRenderer>("LeftBrow").color, Engine::kBlack);
}

TEST_F(Wardrobe, AngerFlushesTheFaceAndRaisesTheFistsUntilItPasses) {
    Dress(rig, look);
    rig.GetExpressionManager()->Play("Angry");
    RunSeconds(1);
    EXPECT_GT(At<SpriteRenderer>("Flush").color.a, 0.8f);
    EXPECT_GT(OrderOf("LeftForearm"), OrderOf("Hat/Picture"));

    RunSeconds(2);
    EXPECT_EQ(At<SpriteRenderer>("Flush").color.a, 0);
    // Three seconds after Play the forearm is back between its neighbours, in the order LeftArm,
    // LeftForearm, Torso.
    EXPECT_LT(OrderOf("LeftForearm"), OrderOf("Torso"));
    EXPECT_GT(OrderOf("LeftForearm"), OrderOf("LeftArm"));
}

TEST_F(Wardrobe, EveryPartGoesOnAndOffWithoutLeavingAnything) {
    Dress(rig, look);
    RunFrames();
    const int nodes = CountNodes(Engine::Shared<Engine::Scene>().Root());
    // Works on a copy, because the untouched look is put on again at the end to compare node
    // counts.
    Look other = look.Copy();
    for (const char* group : {"accessories", "beards", "hats", "hair", "faces", "bodies"}) {
        for (const std::string& name : Catalogue(group)) {
            // The copy is never reset, so wares of one group are tried on top of what the earlier
            // groups left equipped.
            other.Equip(WareOf(name));
            Dress(rig, other);
            RunFrames();
        }
    }
    Dress(rig, look);
    RunFrames();
    EXPECT_EQ(CountNodes(Engine::Shared<Engine::Scene>().Root()), nodes);

    for (const auto& blender : Engine::Content().TemplateComponents<Lum::Blender>()) {
        for (const Lum::Blend& blend : blender->blends) {
            // A Blend accepts keys outside 0 to 1 but does not interpolate towards them, so a
            // blend in the content with such a key would not reach that pose smoothly.
            EXPECT_TRUE(blend.GetRatios().front() >= 0 && blend.GetRatios().back() <= 1) << blender->name;
        }
    }
}

}  // namespace
