/*
 * Drives the avatar customising page through scripted taps and direct calls on its displays, then
 * compares what the page shows with what the player's profile, wallet and picture folder hold. The
 * fixture opens the page before each test, and its helpers look displays up by node path at the
 * moment of the call, so a test has to open the right tab before it asks for a tile. Taps and
 * waits go through Play, which also lets animations and tab changes finish before the next check.
 * Tests that buy something follow it from the tile to the wallet, the inventory and the rig, while
 * those on photos also wait for work done on another thread.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "drive/Targets.h"
#include "economy/EconomicManager.h"
#include "economy/shop/StockDisplay.h"
#include "economy/shop/StoreServices.h"
#include "engine/base/Shared.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/graphics/Sprite.h"
#include "engine/widgets/Button.h"
#include "goods/wallet/Currency.h"
#include "match/board/Ball.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/customization/AvatarPreviewDisplay.h"
#include "profile/customization/BallPreviewDisplay.h"
#include "profile/customization/ColorSelectSetDisplay.h"
#include "profile/customization/Photoshooter.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace fs = std::filesystem;
using Engine::Ref;
using Mercantile::Ware;

namespace {

/// Remembers the store's achievements in place of the game services.
struct CountingAchievements : StoreAchievements {
    // Grants are kept in order and repeats are not merged, so a test can tell one grant from two
    // and clears the list between purchases.
    void Grant(Achievement achievement) override { granted.push_back(achievement); }
    std::vector<Achievement> granted;
};

/// The booth opens once the avatar has a part beyond those it started with.
const std::string kOwnAPart = "give hats/cap 1\nwait 0.5\n";

// The helpers keep no display between calls. A test can therefore restart the game or change tabs
// and call them again, whereas a reference it took earlier belongs to the scene as it was then.
class Customize : public GameTest {
protected:
    void SetUp() override { Open(); }

    // Also called by hand after a restart, before the page's nodes are looked up again.
    void Open() { Play("tap CustomizeTab\nwait 1.5"); }

    // Takes the name with its folder, such as "hats/cap", while Tile takes the bare "cap". The
    // ware comes back as a mutable reference to the library's object, so a price set through it is
    // the price that a purchase from the shelf then uses.
    static Ware& WareNamed(const std::string& name) {
        return Engine::Content().Load<Ware>("data/avatars/wares/" + name);
    }
    static StockDisplay& Shelf() { return At<StockDisplay>("Wardrobe/Shelf/Viewport/Content"); }
    static AvatarPreviewDisplay& Preview() { return At<AvatarPreviewDisplay>("Parts/Preview"); }
    static ColorSelectSetDisplay& Swatches() { return At<ColorSelectSetDisplay>("Parts/Preview/Colors"); }
    static Lum::AvatarControl& Rig() { return *AvatarManager::Instance()->Stage().PlayerSlot().GetAvatarControl(); }
    // Gives the node name of the part on the rig in that space, or an empty string when the space
    // is bare. Tests compare with the empty string to see whether a hat is on.
    static std::string Worn(std::string_view space) {
        const Ref<Lum::AvatarComponent> part = Rig().GetAvatarComponent(space);
        return part ? part->GetNode().Name() : "";
    }
    // The wallet is keyed by the address of the currency definition, so this relies on the library
    // handing out the same coin object that the wallet was filled with.
    static int Coins() {
        return EconomicManager::GameWallet()[&Engine::Content().Load<Mercantile::Currency>("data/currencies/coin")]
            .IntValue();
    }
    // Searches the tiles of the stock now on the shelf, passing over empty entries. A ware from
    // another tab is not found and ends in the exception, which fails the test with the missing
    // name instead of returning a reference to nothing.
    static WareDisplay& Tile(const std::string& wareName) {
        for (const Ref<WareDisplay>& tile : Shelf().Tiles()) {
            if (tile && tile->GetWare()->Name() == wareName) {
                return *tile;
            }
        }
        throw std::runtime_error("no tile for " + wareName);
    }
    // Walks the nodes below the shelf instead of asking for its Tiles() list, so a tile left in
    // the scene from an earlier stock would be counted as well.
    static std::vector<std::string> TileNames() {
        std::vector<std::string> names;
        for (const Ref<WareDisplay>& tile : Shelf().GetNode().FindAllBelow<WareDisplay>()) {
            names.push_back(tile->GetWare()->Name());
        }
        return names;
    }
    /// The photo is developed on another thread, at the pace of the real clock rather than the game's.
    void AwaitPhoto() {
        // Gives the shutter sequence time to start, as the loop below would end at once if the
        // booth were not yet taking the picture.
        Play("wait 1.5");
        const auto& booth = At<Photoshooter>("Customize/Sub");
        // Twenty seconds of real time is the limit. Running out of it raises no error here; the
        // caller's own checks on the files and the booth show the failure.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (booth.IsTakingPicture() && std::chrono::steady_clock::now() < end) {
            // Frames must keep running so that the game can notice the finished photo, and the
            // short sleep leaves the processor to the developing thread.
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Lets what follows the photo play out, such as the bars sliding back to their places.
        Play("wait 1");
    }

    fs::path Pictures() const { return fs::path(GetOptions().dataFolder) / "Pictures"; }
    // Lists whatever lies in the folder, dot files included, which is how a leftover temporary
    // file would be noticed. Before the first photo the folder may not exist, and iterating a
    // missing folder would throw, so that case gives an empty list.
    std::vector<std::string> Photos() const {
        std::vector<std::string> names;
        if (fs::exists(Pictures())) {
            for (const auto& entry : fs::directory_iterator(Pictures())) {
                names.push_back(entry.path().filename().string());
            }
        }
        // The order of directory iteration is unspecified, so sorting makes the result the same
        // from run to run.
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(Customize, ATriedOnPartShowsAtOnceAndComesOffWithASecondTapAnotherSpaceOrLeaving) {
    const std::string hair = Worn("Hair");
    Tile("cap").OnTapPreview();
    EXPECT_NE(Worn("Hat"), "");
    Tile("cap").OnTapPreview();
    EXPECT_EQ(Worn("Hat"), "");

    // A hat, then an outfit, then the hat again: the second tap on the hat tries it on once more.
    Tile("cap").OnTapPreview();
    Play("tap Outfits\nwait 2");
    Tile("sailor").OnTapPreview();
    // One entry means that trying on the outfit ended the try-on of the hat, instead of adding to
    // it.
    EXPECT_EQ(Preview().Previewing().size(), 1U);
    EXPECT_EQ(Worn("Hat"), "");
    Play("tap Hats\nwait 2");
    Tile("cap").OnTapPreview();
    EXPECT_NE(Worn("Hat"), "");

    // Leaving the page must drop the tried-on hat and leave the hair as it was; the last check
    // shows that trying on never put the hat in the inventory.
    Play("tap HomeTab\nwait 1\ntap CustomizeTab\nwait 1.5");
    EXPECT_EQ(Worn("Hat"), "");
    EXPECT_EQ(Worn("Hair"), hair);
    EXPECT_FALSE(CharacterManager::Player().inventory.HasWare(&WareNamed("hats/cap")));
}

TEST_F(Customize, AHatBoughtWithCoinsIsPaidOnceWornAndKeptWithItsColourAcrossARestart) {
    Play("give coin 1000");
    const int coins = Coins();
    Tile("cap").OnTapPreview();
    EXPECT_TRUE(Tile("cap").BuyWare());
    EXPECT_EQ(Coins(), coins - 500);
    EXPECT_TRUE(CharacterManager::Player().IsWareEquipped(WareNamed("hats/cap")));
    EXPECT_NE(Worn("Hat"), "");
    // Checks the wallet a second time after some frames, so that a charge made late or twice would
    // show: with 1000 coins on top of the starting sum, exactly 500 may go.
    Play("wait 0.5");
    EXPECT_EQ(Coins(), coins - 500);

    // The swatches offer the cloth colours for the hat, and a tap stores the colour under the hat's trait.
    ASSERT_EQ(Swatches().Swatches().size(), 10U);
    const Ref<ColorDisplay> swatch = Swatches().Swatches()[4];
    swatch->OnTapColor();
    // The colour is copied here because the check after the restart must not depend on a swatch
    // from before it.
    const Engine::Color chosen = swatch->Color();
    const auto stored = CharacterManager::Player().CurrentLook().GetTraitValue("Hat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->color, swatch->Color());

    Play("restart\nwait 1");
    EXPECT_EQ(Coins(), coins - 500);
    EXPECT_TRUE(CharacterManager::Player().IsWareEquipped(WareNamed("hats/cap")));
    EXPECT_EQ(CharacterManager::Player().CurrentLook().GetTraitValue("Hat")->color, chosen);
    Open();
    EXPECT_NE(Worn("Hat"), "");
    // An owned part no longer offers its Buy button, even though the tile was built anew after the
    // restart.
    EXPECT_FALSE(NodeAt("Wardrobe/Shelf/Viewport/Content/cap/Buy").IsActiveInScene());
}

// The chosen tab shows its name at full size, on its plate, in every language; the others show their picture, and
// every tab stays a thumb wide and the row inside the screen.
TEST_F(Customize, TheChosenTabNamesItsKindAtFullSizeInEveryLanguage) {
    const std::vector<std::string> tabs{"Hats", "Hair", "Faces", "Outfits", "Beards", "Extras", "Stones"};
    for (const char* language : {"english", "spanish", "russian"}) {
        Play(std::string("language ") + language + "\nwait 0.5");
        for (const std::string& chosen : tabs) {
            Play("tap Types/" + chosen + "\nwait 0.6");
            const Engine::Area row = Drive::WorldAreaOf(NodeAt("Wardrobe/Case"));
            for (const std::string& tab : tabs) {
                // World units are a hundredth of UI units, so the limit of 119.5 asks for a plate
                // at least 1.195 units wide; the half unit below 120 leaves room for rounding.
                const Engine::Area plate = Drive::WorldAreaOf(NodeAt("Types/" + tab));
                // A hundred UI units to a unit of the world.
                EXPECT_GE(plate.Size().x * 100, 119.5f) << language << " " << tab;
                EXPECT_GE(plate.min.x, row.min.x) << language << " " << tab;
                EXPECT_LE(plate.max.x, row.max.x) << language << " " << tab;
                Engine::RichText& name = At<Engine::RichText>("Types/" + tab + "/Label");
                // Stops the test when the wrong label is visible, as the size and bounds below are
                // measured on the label of the chosen tab alone.
                ASSERT_EQ(Drive::IsShown(name.GetNode()), tab == chosen) << language << " " << tab;
                if (tab == chosen) {
                    // The text may shrink by a twentieth at most to fit: a label set at 40 passes
                    // at 38 and fails at 37.
                    EXPECT_GE(name.FittedSize(), name.size * 0.95f) << language << " " << name.GetText();
                    const Engine::Area text = Drive::WorldAreaOf(name.GetNode());
                    EXPECT_GE(text.min.x, plate.min.x) << language << " " << tab;
                    EXPECT_LE(text.max.x, plate.max.x) << language << " " << tab;
                }
            }
        }
    }
}

// Ten colours do not fit one row at full size: they take two rows of five, every one in view and clear of the shelf
// and the tabs, which rise by the second row while the shelf keeps its whole rows; seven take one row, and a hat's
// none let the shelf rise into the row's place.
TEST_F(Customize, EverySwatchIsInViewAboveTheShelfInRowsOfEvenLength) {
    struct Case {
        const char* tab;
        std::size_t swatches;
        std::size_t rows;
    };
    // Faces needs a single row of swatches, so the top of the shelf measured here is the reference
    // that the two-row case must match too.
    Play("tap Types/Faces\nwait 1");
    const float rowShelf = Drive::WorldAreaOf(NodeAt("Wardrobe/Shelf")).max.y;
    // Hair comes both before and after Faces so that the layout is checked when the second row
    // appears again as well as when it goes away.
    for (const Case& tried : {Case{"Hair", 10, 2}, Case{"Faces", 7, 1}, Case{"Hair", 10, 2}}) {
        Play(std::string("tap Types/") + tried.tab + "\nwait 1");
        const std::vector<Ref<ColorDisplay>>& swatches = Swatches().Swatches();
        ASSERT_EQ(swatches.size(), tried.swatches) << tried.tab;
        const Engine::Area room = Drive::WorldAreaOf(NodeAt("Parts/Preview"));
        const Engine::Area shelf = Drive::WorldAreaOf(NodeAt("Wardrobe/Shelf"));
        const Engine::Area tabs = Drive::WorldAreaOf(NodeAt("Wardrobe/Types"));
        std::vector<float> tops;
        for (const Ref<ColorDisplay>& swatch : swatches) {
            const Engine::Area area = Drive::WorldAreaOf(swatch->GetNode());
            EXPECT_GE(area.min.x, room.min.x) << tried.tab;
            EXPECT_LE(area.max.x, room.max.x) << tried.tab;
            // World y grows upwards: a swatch's lower edge must lie strictly above the top of the
            // shelf, and its upper edge may at most touch the bottom of the tabs.
            EXPECT_GT(area.min.y, shelf.max.y) << tried.tab;
            EXPECT_LE(area.max.y, tabs.min.y) << tried.tab;
            tops.push_back(area.max.y);
        }
        std::sort(tops.begin(), tops.end());
        const float height = Drive::WorldAreaOf(swatches.front()->GetNode()).Size().y;
        // Two neighbouring tops count as separate rows when they differ by more than half a
        // swatch, so small rounding differences within a row do not matter.
        const auto newRow = [height](float a, float b) { return b - a > height / 2; };
        // The tops are sorted from low to high, so a jump between neighbours marks the start of a
        // higher row. Without a jump the sum is 1, with one it is 2.
        const std::size_t rows =
            1 + static_cast<std::size_t>(std::adjacent_find(tops.begin(), tops.end(), newRow) != tops.end());
        EXPECT_EQ(rows, tried.rows) << tried.tab;
        if (rows == 2) {
            // adjacent_find points at the last swatch of the lower row, and one further is the
            // first of the upper. With ten swatches the split falls at 5, leaving five on either
            // side.
            const auto split = std::adjacent_find(tops.begin(), tops.end(), newRow) + 1;
            EXPECT_EQ(split - tops.begin(), tops.end() - split) << tried.tab;
        }
        EXPECT_FLOAT_EQ(shelf.max.y, rowShelf) << tried.tab;
    }
    Play("tap Types/Hats\nwait 1");
    EXPECT_TRUE(Swatches().Swatches().empty());
    EXPECT_GT(Drive::WorldAreaOf(NodeAt("Wardrobe/Shelf")).max.y, rowShelf);
}

TEST_F(Customize, APartThatThePlayerCannotPayForOpensTheFundsPopupAndChangesNothing) {
    const int coins = Coins();
    // The refusal below has to come from a lack of coins, so a starting wallet of 500 or more
    // stops the test here.
    ASSERT_LT(coins, 500);
    EXPECT_FALSE(Tile("crown").BuyWare());
    Play("wait 1\nexpect FundsPopup/Popup/Panel");
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(CharacterManager::Player().inventory.HasWare(&WareNamed("hats/crown")));
}

TEST_F(Customize, SwatchesFollowThePartInTheirSpaceAndAnotherDisplaysTapDoesNotReachThem) {
    Play("tap Outfits\nwait 2");
    // The worn hoodie is a default: its outfit colours are on offer.
    EXPECT_EQ(Swatches().Swatches().size(), 10U);
    Tile("sailor").OnTapPreview();
    const Ref<Lum::AvatarComponent> tried = Swatches().AvatarComponent();
    ASSERT_TRUE(tried);
    // Ending the try-on puts the swatches on the outfit that the rig wears again, not on the destroyed one.
    Tile("sailor").OnTapPreview();
    Play("wait 0.1");
    ASSERT_TRUE(Swatches().AvatarComponent());
    // Compares the component itself and not its name, so that the swatches are shown to point at
    // the very part the rig wears now.
    EXPECT_EQ(Swatches().AvatarComponent(), Rig().GetAvatarComponent("Body"));
    Swatches().Swatches()[1]->OnTapColor();
    EXPECT_EQ(CharacterManager::Player().CurrentLook().GetTraitValue("Outfit")->color,
              Swatches().Swatches()[1]->Color());

    // Another display of swatches, such as the set-up's, that lent its swatches back to the pool hears nothing of
    // their next use.
    const Ref<ColorSelectSetDisplay> other =
        Engine::Instantiate(Swatches(), &NodeAt("Parts/Preview")).As<ColorSelectSetDisplay>();
    // Swatches() finds its display by node path, and a different name keeps the copy from being
    // taken for the original.
    other->GetNode().SetName("Other");
    // The order matters: the original lends its swatches back first, the copy takes seven for the
    // face and returns them, and then UpdateDisplay fills the original again from the same pool.
    Swatches().ClearColors();
    other->ShowColorsFor(Rig().GetAvatarComponent("Face"));
    ASSERT_EQ(other->Swatches().size(), 7U);
    other->ClearColors();
    const auto skin = CharacterManager::Player().CurrentLook().GetTraitValue("Skin")->color;
    Swatches().UpdateDisplay();
    // Taps the whole row, so whichever swatches the copy had used are among them. The skin must
    // stay as it was, and the outfit ends with the colour of the last swatch tapped.
    for (const Ref<ColorDisplay>& swatch : Swatches().Swatches()) {
        swatch->OnTapColor();
    }
    EXPECT_EQ(CharacterManager::Player().CurrentLook().GetTraitValue("Skin")->color, skin);
    EXPECT_EQ(CharacterManager::Player().CurrentLook().GetTraitValue("Outfit")->color,
              Swatches().Swatches().back()->Color());

    // A definition that the part does not have offers nothing.
    Play("set Parts/Preview/Colors ColorSelectSetDisplay.traitDefinitionIndex 5");
    Swatches().UpdateDisplay();
    EXPECT_TRUE(Swatches().Swatches().empty());
}

TEST_F(Customize, AShelfShowsDefaultsThenTheAvatarsGenderThenNeutralThenTheRestAndNeverMixesStocks) {
    Play("tap Hair\nwait 3");
    const std::vector<std::string> names = TileNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "curls");
    const auto& hairStock = Engine::Content().Load<Mercantile::Stock>("data/avatars/stocks/hair");
    // The shelf holds one tile for each ware in the stock, owned or not.
    EXPECT_EQ(names.size(), hairStock.inventory.wares.size());

    // Quick tab changes leave exactly the last stock's tiles.
    Play("tap Hats\ntap Beards\ntap Faces\ntap Hats\nwait 3");
    const auto& hats = Engine::Content().Load<Mercantile::Stock>("data/avatars/stocks/hats");
    EXPECT_EQ(TileNames().size(), hats.inventory.wares.size());
    for (const std::string& name : TileNames()) {
        EXPECT_TRUE(hats.inventory.HasWare(&WareNamed("hats/" + name))) << name;
    }
}

TEST_F(Customize, ExpensiveTastesComeAbove100000AndAShopaholicFromThe51stPurchase) {
    // Must be in place before the first purchase, since the store reports its achievements to
    // whatever is provided here.
    auto& achievements = Engine::Provide<StoreAchievements>(std::make_shared<CountingAchievements>());
    Play("give coin 500000");
    PlayerProfile& player = CharacterManager::Player();
    // Starting at 48 makes the three purchases numbers 49, 50 and 51. The second one shows that
    // the 50th brings no Shopaholic, and the third that the 51st does.
    player.itemsBought = 48;
    Ware& captain = WareNamed("hats/captain");
    Ware& straw = WareNamed("hats/straw");
    Ware& wrap = WareNamed("hats/wrap");
    // The two prices sit on either side of the limit: exactly 100000 grants nothing, and one coin
    // more grants ExpensiveTastes. Together they cost 200001 of the 500000 coins given.
    captain.price.value = 100'000;
    straw.price.value = 100'001;
    Tile("captain").BuyWare();
    EXPECT_TRUE(achievements.granted.empty());
    Tile("straw").BuyWare();
    EXPECT_THAT(achievements.granted, testing::ElementsAre(StoreAchievements::Achievement::ExpensiveTastes));
    achievements.granted.clear();
    Tile("wrap").BuyWare();
    EXPECT_THAT(achievements.granted, testing::ElementsAre(StoreAchievements::Achievement::Shopaholic));
    EXPECT_EQ(player.itemsBought, 51);
    // The wares belong to the content library and not to this test, so the changed prices are put
    // back for whoever loads them next.
    captain.price.value = straw.price.value = wrap.price.value = 500;
}

TEST_F(Customize, APhotoIsSavedUnderANewNumberedNameAndSavedShowsOnlyForAPictureOnDisk) {
    Play(kOwnAPart + "tap PhotoButton\nwait 1\ntap Shutter");
    AwaitPhoto();
    const std::vector<std::string> first = Photos();
    ASSERT_EQ(first.size(), 1U);
    // stoi stops at the first character that is not a digit, so "UlvaroPhoto20000.png" gives
    // 20000. Building the name again from that number below proves that nothing else is in it.
    const int number = std::stoi(first[0].substr(std::string("UlvaroPhoto").size()));
    EXPECT_GE(number, 10001);
    EXPECT_LE(number, 50000);
    EXPECT_EQ(first[0], "UlvaroPhoto" + std::to_string(number) + ".png");
    auto& booth = At<Photoshooter>("Customize/Sub");
    EXPECT_TRUE(booth.Notified());
    EXPECT_FALSE(booth.IsTakingPicture());
    EXPECT_TRUE(NodeAt("Booth/Controls/Shutter").Find<Engine::Button>()->IsEnabled());
    const Engine::Region shown = NodeAt("Last/Picture").Find<Engine::Image>()->sprite->GetRegion();
    std::ifstream png(Pictures() / first[0], std::ios::binary);
    // A PNG file begins with an eight-byte signature whose second to fourth bytes are the letters
    // PNG, hence the offset of one.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // The next name is taken already: that file stays as it was, and nothing claims a save.
    const std::string next = "UlvaroPhoto" + std::to_string(number + 1) + ".png";
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the shutter is tapped.
    std::ofstream(Pictures() / next) << "mine";
    Play("tap Shutter");
    AwaitPhoto();
    EXPECT_EQ(Photos().size(), 2U);
    std::ifstream kept(Pictures() / next);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    // The last saved path still names the first photo, because the refused one never reached the
    // disk.
    EXPECT_EQ(booth.LastSaved(), (Pictures() / first[0]).string());

    Play("tap Shutter");
    AwaitPhoto();
    // The number moves on even when a save is refused: after 20000 and the taken 20001 comes
    // 20002, and the counter reads 3 with only two photos saved.
    EXPECT_THAT(Photos(), testing::Contains("UlvaroPhoto" + std::to_string(number + 2) + ".png"));
    EXPECT_EQ(CharacterManager::Player().photoCounter, 3);
    // Each photo takes the last one's place in the atlas.
    const Engine::Region last = NodeAt("Last/Picture").Find<Engine::Image>()->sprite->GetRegion();
    EXPECT_EQ(last.page, shown.page);
    EXPECT_EQ(last.uv.min, shown.uv.min);
    EXPECT_EQ(last.uv.max, shown.uv.max);
    for (const std::string& name : Photos()) {
        EXPECT_FALSE(name.starts_with(".")) << "a temporary file is left: " << name;
    }
}

TEST_F(Customize, ForAPhotoTheBarsMoveAwayAndTheAvatarComesCloserAndAllReturn) {
    Play(kOwnAPart + "tap PhotoButton\nwait 1");
    const auto place = [](const char* path) { return NodeAt(path).LocalPosition(); };
    const Engine::Vec3 bar = place("Menu/TabBar");
    const Engine::Vec3 counters = place("Menu/TopBar");
    const Engine::Vec3 avatar = place("Floor/Slots");
    // Stops in the middle of the shot, while the bars are away; AwaitPhoto further down carries it
    // to its end.
    Play("tap Shutter\nwait 0.9");
    EXPECT_LT(place("Menu/TabBar").y, bar.y - 150);
    EXPECT_GT(place("Menu/TopBar").y, counters.y + 150);
    EXPECT_GT(NodeAt("Floor/Slots").LocalScale().x, 1.05F);
    EXPECT_NE(place("Floor/Slots").y, avatar.y);
    AwaitPhoto();
    // Positions are compared with those noted before the shot, so a bar that came back slightly
    // displaced would fail.
    EXPECT_FLOAT_EQ(place("Menu/TabBar").y, bar.y);
    EXPECT_FLOAT_EQ(place("Menu/TopBar").y, counters.y);
    EXPECT_FLOAT_EQ(place("Floor/Slots").y, avatar.y);
    EXPECT_FLOAT_EQ(NodeAt("Floor/Slots").LocalScale().x, 1);
}

TEST_F(Customize, ATapOnTheShutterWhileThePageIsStillChangingLeavesTheButtonsUsable) {
    Play(kOwnAPart + "tap PhotoButton");
    auto& booth = At<Photoshooter>("Customize/Sub");
    // Calls the handler directly, with no wait after the tap on PhotoButton, so it runs during the
    // page change whether or not the button would accept a tap at that moment.
    booth.OnTapTakePicture();
    Play("wait 4");
    EXPECT_FALSE(booth.IsTakingPicture());
    EXPECT_TRUE(NodeAt("Booth/Controls/Shutter").Find<Engine::Button>()->IsEnabled());
    EXPECT_TRUE(NodeAt("CustomizeTab").Find<Engine::Button>()->IsEnabled());
}

TEST_F(Customize, TheStonesTabOrbitsTheShownStoneAndRowsTheWornOnesWithTheShownOneLit) {
    Play("tap Types/Stones\nwait 1.5");
    const auto& stones = At<BallPreviewDisplay>("Kinds/Stones");
    // Gives the stone name at each spot, or an empty string where a spot has no ball. The count of
    // one child catches an old stone left behind when another is shown.
    const auto spotStones = [] {
        std::vector<std::string> names;
        for (const Ref<Engine::Node>& spot : NodeAt("Kinds/Stones/Spots").Children()) {
            EXPECT_EQ(spot->ChildCount(), 1);
            const Ref<Ball> ball = spot->FindBelow<Ball>();
            names.push_back(ball ? ball->stoneName : "");
        }
        return names;
    };
    const auto worn = [&] {
        std::vector<std::string> names;
        for (const Ref<EquippedBallPreview>& button : stones.EquippedBallPreviews()) {
            names.push_back(button->GetWare()->Name());
        }
        return names;
    };
    // Reads the opacity of the first image below the ball on a button, near 1 when lit and near 0
    // when not. An index without a button throws instead of reading past the list.
    const auto glow = [&](int index) {
        return stones.EquippedBallPreviews()
            .at(static_cast<std::size_t>(index))
            ->GetBall()
            ->GetNode()
            .FindBelow<Engine::Image>()
            ->Tint()
            .a;
    };

    // Nothing equipped: the default stone is worn, and orbits.
    EXPECT_THAT(worn(), testing::ElementsAre("glass"));
    EXPECT_THAT(spotStones(), testing::Each(std::string("Sea Glass")));
    const Engine::Vec3 before = NodeAt("Kinds/Stones/Spots").Child(0).Position();
    Play("wait 0.5");
    EXPECT_NE(NodeAt("Kinds/Stones/Spots").Child(0).Position().x, before.x);

    // A stone not owned is only shown.
    Tile("amber").OnTapPreview();
    EXPECT_THAT(spotStones(), testing::Each(std::string("Amber")));
    EXPECT_THAT(worn(), testing::ElementsAre("glass"));

    // Wearing the default one and then buying a second adds its button, shows it and lights it alone.
    Tile("glass").OnTapPreview();
    Play("give coin 1000");
    // Stops here on failure, as the checks below need the second button.
    ASSERT_TRUE(Tile("pearl").BuyWare());
    EXPECT_THAT(worn(), testing::ElementsAre("glass", "pearl"));
    EXPECT_EQ(stones.GetWare()->Name(), "pearl");
    EXPECT_THAT(spotStones(), testing::Each(std::string("Pearl")));
    // The glow fades over time, so it is read only after a pause.
    Play("wait 0.5");
    EXPECT_LT(glow(0), 0.1F);
    EXPECT_GT(glow(1), 0.9F);

    // Its button shows the stone again; taking off the first drops its button.
    stones.EquippedBallPreviews()[0]->OnTapEquippedBallPreview();
    EXPECT_EQ(stones.GetWare()->Name(), "glass");
    // Glass is both worn and shown at this point, so the tap takes it off, and the bought pearl
    // remains the one stone worn.
    Tile("glass").OnTapPreview();
    EXPECT_THAT(worn(), testing::ElementsAre("pearl"));

    // A tab of avatar parts leaves the row alone.
    Play("tap Hats\nwait 1.5");
    EXPECT_THAT(worn(), testing::ElementsAre("pearl"));
}

TEST_F(Customize, ATileShowsItsPartInTheColoursOfTheLookAndFollowsAChangedColour) {
    // Collects the sprite name and colour of the active layers in child order. Inactive children
    // are skipped, so a part drawn as one picture gives an empty list.
    const auto layers = [](const std::string& wareName) {
        std::vector<std::pair<std::string, Engine::Color>> shown;
        for (const Ref<Engine::Node>& layer : NodeAt(wareName + "/Picture").Children()) {
            if (layer->IsActive()) {
                const Ref<Engine::Image> image = layer->Find<Engine::Image>();
                shown.emplace_back(image->sprite->Name(), image->color);
            }
        }
        return shown;
    };
    // Reads the look anew on each call, so the same lambda gives the old colour before a swatch is
    // tapped and the new one after.
    const auto outfit = [] { return CharacterManager::Player().CurrentLook().GetTraitValue("Outfit")->color; };

    // A hat is one picture, in its own colour while the look has none for hats.
    const auto& cap = NodeAt("cap/Picture").Find<Engine::Image>();
    EXPECT_EQ(cap->color, Engine::Color::FromHex("#F2566A"));
    EXPECT_TRUE(layers("cap").empty());

    // An outfit is drawn as on the rig: the neck in the skin's colour, the cloth in the outfit's, the trim as it is.
    Play("tap Outfits\nwait 2");
    // With layers in use, the single picture is made fully transparent so that it does not show
    // together with them.
    EXPECT_EQ(NodeAt("sailor/Picture").Find<Engine::Image>()->color.a, 0);
    const auto sailor = layers("sailor");
    ASSERT_EQ(sailor.size(), 3U);
    EXPECT_EQ(sailor[0].first, "neck");
    EXPECT_EQ(sailor[0].second, CharacterManager::Player().CurrentLook().GetTraitValue("Skin")->color);
    EXPECT_EQ(sailor[1].first, "body_sailor");
    EXPECT_EQ(sailor[1].second, outfit());
    EXPECT_EQ(sailor[2].first, "body_sailor_trim");
    EXPECT_EQ(sailor[2].second, Engine::kWhite);

    Swatches().Swatches()[2]->OnTapColor();
    // Makes sure the tap really changed the colour; otherwise the comparison with the look below
    // would also pass for a tile that had not been redrawn.
    ASSERT_NE(layers("sailor")[1].second, sailor[1].second);
    EXPECT_EQ(layers("sailor")[1].second, outfit());
    EXPECT_EQ(layers("sailor").size(), 3U);
}

}  // namespace
