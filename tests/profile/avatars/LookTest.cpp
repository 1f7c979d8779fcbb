/*
 * Checks the rules of a look without building a rig: one ware for each space, defaults only where
 * a space is empty, and edits that pass through to the look they were opened on.
 */
#include <gmock/gmock.h>

#include "profile/avatars/AvatarTest.h"
#include "profile/avatars/Gender.h"
#include "profile/lum/AvatarComponent.h"

namespace {

using Looks = AvatarTest;

TEST_F(Looks, WearOnePartForEachSpaceThoughManyCanBeOwned) {
    // The crown takes the space of the cap, so blouse and crown remain. A plain inventory knows no
    // such rule and keeps both hats.
    const Look look = Wearing({"hats/cap", "bodies/blouse", "hats/crown"});
    EXPECT_EQ(look.Inventory().wares, Wearing({"bodies/blouse", "hats/crown"}).Inventory().wares);
    EXPECT_EQ(GenderOf(look), Gender::Female);
    EXPECT_EQ(GenderOf(Look()), Gender::Neutral);

    Mercantile::WareInventory owned;
    owned.AddWare(WareOf("hats/cap"));
    owned.AddWare(WareOf("hats/crown"));
    EXPECT_EQ(owned.wares.size(), 2U);
}

TEST_F(Looks, FillEmptySpacesWithTheFirstDefault) {
    const Mercantile::WareInventory defaults({WareOf("bodies/vest"), WareOf("hair/bob"), WareOf("hair/bun")});
    // The coat already fills the space of the vest. Of the two hair styles the bob comes first,
    // and the bun then finds its space taken.
    const Look expected = Wearing({"bodies/coat", "hair/bob"});
    Look stored = Wearing({"bodies/coat"});

    EXPECT_EQ(EditableLook(stored, defaults).GetAvatarComponents(), expected.GetAvatarComponents());
    // The editable look only shows the defaults; the stored one gets them when FillInDefaultWares
    // is called.
    EXPECT_FALSE(stored.IsEquipped(WareOf("hair/bob")));
    stored.FillInDefaultWares(defaults);
    EXPECT_EQ(stored.Inventory().wares, expected.Inventory().wares);
}

TEST_F(Looks, EditsReachTheStoredLookButNotACopy) {
    Look stored;
    EditableLook editable(stored, {});
    editable.SetTraitValue({"Skin", Engine::kWhite});
    const Look copy = editable.Copy();
    editable.SetTraitValue({"Skin", Engine::kBlack});
    editable.Equip(WareOf("hats/cap"));

    EXPECT_TRUE(stored.IsEquipped(WareOf("hats/cap")));
    EXPECT_EQ(stored.GetTraitValue("Skin")->color, Engine::kBlack);
    // Names of traits are matched with their case.
    EXPECT_FALSE(stored.GetTraitValue("skin"));
    EXPECT_FALSE(copy.IsEquipped(WareOf("hats/cap")));
    EXPECT_EQ(copy.GetTraitValue("Skin")->color, Engine::kWhite);
}

}  // namespace
