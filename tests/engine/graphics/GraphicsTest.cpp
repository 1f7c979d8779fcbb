/*
 * Checks the path of a picture from its file to the screen, together with the camera and text
 * layout. Sprites are decoded, padded into cells and placed on atlas pages; placing one adds an
 * entry to the atlas's uploads, which the tests read and clear to see what was placed and when.
 * The labels are tested by measuring them, and the reading ahead by drawing scenes before and
 * after a sprite comes into view.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/base/Shared.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ReadsAhead.h"
#include "engine/graphics/RichText.h"
#include "engine/graphics/SceneDrawer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

using namespace Engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Labels = EngineTest;
using Pictures = EngineTest;

TEST(Camera, FitsByWidthBetweenItsShortestAndTallestShape) {
    // The view is 1080 wide, and its height follows the screen's shape between 1920 and 2520. A
    // 1600 by 900 screen would give 607.5 and is raised to 1920; one of 300 by 2000 would give
    // 7200 and is cut to 2520.
    const std::pair<Vec2, float> heights[] = {
        {{540, 960}, 1920}, {{1080, 2400}, 2400}, {{1600, 900}, 1920}, {{300, 2000}, 2520}};
    for (const auto& [screen, height] : heights) {
        Camera camera;
        camera.SetScreenSize(RoundToInt(screen.x), RoundToInt(screen.y));

        EXPECT_EQ(camera.ViewSize(), (Vec2{1080, height}));
        const Vec2 corner = camera.WorldToScreen(Vec3::Of(camera.WorldArea().max));
        // The larger of the two differences is zero when the area reaches one edge of the screen
        // and passes neither.
        EXPECT_NEAR(std::max(corner.x - screen.x, corner.y - screen.y), 0, 0.01f) << "it touches one edge";
    }
}

TEST_F(Labels, WrapBetweenWordsAndThenShrinkToFit) {
    Node& node = Spawn("{name: Label, Rect: {size: [2000, 400]}, RichText: {size: 50, text: one two three four five}}");
    Label& label = *node.Find<Label>();
    const Vec2 oneLine = label.PreferredSize();

    const Vec2 wrapped = label.PreferredSize(oneLine.x * 0.7f);
    EXPECT_LT(wrapped.x, oneLine.x * 0.7f);
    EXPECT_GT(wrapped.y, oneLine.y * 1.5f);

    // One unit of slack keeps rounding from forcing a smaller size when the wrapped text just
    // fits.
    node.GetRect()->SetSize(wrapped + Vec2{1, 1});
    EXPECT_EQ(label.FittedSize(), 50);

    // With the height of one line left for text that needs several at this width, the font must
    // shrink.
    node.GetRect()->SetSize({wrapped.x, oneLine.y});
    EXPECT_LT(label.FittedSize(), 50);
}

TEST_F(Labels, TellOfARealChangeOnly) {
    Label& label = *Spawn("{name: Label, RichText: {text: Play}}").Find<Label>();
    int changes = 0;
    label.textChanged.Add(label, [&] { ++changes; });

    label.SetText("Play");
    label.SetText("Quit");

    EXPECT_EQ(changes, 1);
}

TEST_F(Labels, ReadTagsOnlyWhenRichAndGiveEveryCharacterAGlyph) {
    struct Case {
        const char* text;
        bool readsTags;
        std::size_t glyphs;
    };
    Font& font = *Spawn("{name: Label, Text: {}}").Find<Label>()->GetFont();
    // Without tags the markup counts as text: 15 characters for the tag and 2 letters make 17. A
    // "<" that opens no tag, a byte that is not UTF-8 and a code point beyond 16 bits get one
    // glyph each.
    for (const Case& each : {Case{"<color=#FF0000>ab</color>c", true, 3},
                             {"<color=#FF0000>ab", false, 17},
                             {"a<b", true, 3},
                             {"Игра", true, 4},
                             {"a\xFFz", true, 3},
                             {"a\U0001F984z", true, 3}}) {
        TextLayout layout;
        layout.SetText(each.text, font, each.readsTags);
        EXPECT_EQ(layout.glyphs.size(), each.glyphs) << each.text;
    }
}

TEST_F(Pictures, TakeTheirMeasuresFromTheSourceAndSurviveBeingEncoded) {
    const Sprite& bar = Content().Load<Sprite>("art/ui/bar_back");
    const TemporaryFolder folder;
    const Picture pixels = bar.ReadPixels();

    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read back.
    std::ofstream(folder.Path() + "/bar.png") << pixels.EncodePng();

    EXPECT_TRUE(bar.HasBorder());
    EXPECT_EQ(pixels.width, RoundToInt(bar.Size().x));
    EXPECT_EQ(Picture::ReadPng(folder.Path() + "/bar.png").bytes, pixels.bytes);
}

TEST_F(Pictures, AMissingOrDamagedOneIsAnErrorNamingTheFile) {
    const TemporaryFolder folder;
    std::ofstream(folder.Path() + "/torn.png") << "\x89PNG and nothing more";

    EXPECT_THAT([] { Content().Load<Sprite>("art/ui/absent"); }, ThrowsMessage<std::exception>(HasSubstr("ui/absent")));
    EXPECT_THAT([&] { Picture::ReadPng(folder.Path() + "/torn.png"); },
                ThrowsMessage<std::exception>(HasSubstr("torn.png")));
}

TEST(Atlas, PacksCellsApartInsideTheirPagesAndFillsEarlierPagesFirst) {
    Atlas atlas;
    std::mt19937 random(7);
    std::uniform_int_distribution side(1, 600);
    for (int i = 0; i < 300; ++i) {
        atlas.Add(Picture(side(random), side(random)));
    }
    atlas.Add(Picture(16, 16));
    // The check on the last picture says something only when several pages exist, as a packer that
    // tried just the newest page would then miss the first.
    ASSERT_GT(atlas.pages.size(), 2) << "enough to fill a few pages";

    const auto& cells = atlas.uploads;
    const auto right = [](const Atlas::Upload& cell) { return cell.x + cell.cell.width; };
    const auto top = [](const Atlas::Upload& cell) { return cell.y + cell.cell.height; };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Atlas::Page& page = atlas.pages[cells[i].page];
        EXPECT_TRUE(cells[i].x >= 0 && cells[i].y >= 0 && right(cells[i]) <= page.width && top(cells[i]) <= page.height)
            << "cell " << i;
        for (std::size_t j = 0; j < i; ++j) {
            // Two cells overlap when each begins before the other ends on both axes. Cells that
            // merely touch are allowed.
            EXPECT_FALSE(cells[i].page == cells[j].page && cells[i].x < right(cells[j]) &&
                         cells[j].x < right(cells[i]) && cells[i].y < top(cells[j]) && cells[j].y < top(cells[i]))
                << "cells " << j << " and " << i << " overlap";
        }
    }
    EXPECT_EQ(cells.back().page, 0) << "a small picture finds room on the first page";
}

TEST(Atlas, GivesALargePictureAPageAsSmallAsItsCellUnlessTheDriverNeedsPowersOfTwo) {
    for (const bool powerOfTwo : {true, false}) {
        Atlas atlas;
        atlas.powerOfTwoPages = powerOfTwo;
        // 900 by 700 rounds up to 1024 by 1024 where powers of two are needed; otherwise the page
        // takes the size of the padded cell.
        const Region region = atlas.Add(Picture(900, 700));
        const Atlas::Page& page = atlas.pages.at(region.page);
        const Picture& cell = atlas.uploads.back().cell;
        EXPECT_EQ(page.width, powerOfTwo ? 1024 : cell.width);
        EXPECT_EQ(page.height, powerOfTwo ? 1024 : cell.height);
        EXPECT_TRUE(page.width % Atlas::kCellAlignment == 0 && page.height % Atlas::kCellAlignment == 0)
            << "its smaller levels hold the cell whole";
        // The region covers the picture without its padding, so its share of the page gives back
        // exactly 900 pixels. The absolute value allows for flipped coordinates.
        EXPECT_FLOAT_EQ(std::abs(region.uv.Size().x) * static_cast<float>(page.width), 900);
        EXPECT_FLOAT_EQ(std::abs(region.uv.Size().y) * static_cast<float>(page.height), 700);
    }
}

TEST(Atlas, NewPixelsOfTheSameSizeTakeARegionsPlaceAndOthersAreRefused) {
    Atlas atlas;
    atlas.Add(Picture(40, 30));
    const Region region = atlas.Add(Picture(256, 200));
    const Atlas::Upload first = atlas.uploads.back();
    // Emptied so that the entry made by Replace stands alone and can be compared with the first
    // placement.
    atlas.uploads.clear();

    Picture red(256, 200);
    std::fill(red.bytes.begin(), red.bytes.end(), std::uint8_t{200});
    Atlas::Cell same = Atlas::Pad(red);
    ASSERT_TRUE(atlas.Replace(region, same));
    ASSERT_EQ(atlas.uploads.size(), 1U);
    EXPECT_EQ(atlas.uploads[0].page, first.page);
    EXPECT_EQ(atlas.uploads[0].x, first.x);
    EXPECT_EQ(atlas.uploads[0].y, first.y);
    // Compared with a freshly padded copy, so the check does not depend on what Replace leaves in
    // the cell it was handed.
    EXPECT_EQ(atlas.uploads[0].cell.bytes, Atlas::Pad(red).padded.bytes);
    EXPECT_EQ(atlas.pages.size(), 1U);

    // The sides are swapped and the area is unchanged, so a check of the byte count alone would
    // let this one through.
    Atlas::Cell other = Atlas::Pad(Picture(200, 256));
    EXPECT_FALSE(atlas.Replace(region, other));
    EXPECT_EQ(atlas.uploads.size(), 1U);
    EXPECT_FALSE(other.padded.bytes.empty()) << "a refused cell is left whole";
}

TEST_F(Pictures, ReadAheadNearTheViewGiveTheSameCellAndReportAFailureOnce) {
    const Area view = Camera::Main().WorldArea();
    Node& plain = Spawn("{name: Plain, scale: [0.01, 0.01, 1], Image: {}}");
    Node& masked = Spawn(
        "{name: Masked, scale: [0.01, 0.01, 1], Rect: {size: [300, 300]}, Mask: {}, children: [{name: In, Image: "
        "{}}]}");
    // A sprite without a picture behind it, which makes the read fail.
    Sprite unbaked;
    struct Case {
        Sprite* sprite;
        Node* moved;
        Image* image;
    };
    for (const Case& each : {Case{&Content().Load<Sprite>("art/icons/coin"), &plain, plain.Find<Image>().Get()},
                             {&unbaked, &plain, plain.Find<Image>().Get()},
                             {&Content().Load<Sprite>("art/icons/ticket"), &masked, &At<Image>("Masked/In")}}) {
        const std::string name = each.sprite == &unbaked ? "unbaked" : each.sprite->ContentName();
        // The node that is not under test is hidden, so its image cannot add uploads or errors of
        // its own.
        plain.SetActive(each.moved == &plain);
        masked.SetActive(each.moved == &masked);
        each.image->sprite = *each.sprite;
        Atlas& atlas = Shared<Atlas>();
        atlas.uploads.clear();
        SceneDrawer drawer;
        // Places the node above the view by half the distance within which the drawer reads ahead:
        // near enough to start the read, too far to be drawn.
        each.moved->SetLocalPosition({0, view.max.y + view.Size().y * Painter::kNearReach / 2, 0});
        drawer.Draw(Shared<Scene>().Root(), view);
        EXPECT_TRUE(atlas.uploads.empty()) << name << " has not been drawn yet";
        EXPECT_TRUE(TakeLog(Log::Level::Exception).empty()) << name << " is not reported yet";

        each.moved->SetLocalPosition({});
        drawer.Draw(Shared<Scene>().Root(), view);
        // The second draw shows that neither the upload nor the error is repeated.
        drawer.Draw(Shared<Scene>().Root(), view);

        if (each.sprite == &unbaked) {
            EXPECT_TRUE(atlas.uploads.empty());
            EXPECT_EQ(unbaked.GetRegion().uv, atlas.White().uv) << "it is drawn white";
            EXPECT_EQ(TakeLog(Log::Level::Exception).size(), 1);
        } else {
            Picture pixels = each.sprite->ReadPixels();
            // The expected cell is built by reading directly, then premultiplying and padding, so
            // reading ahead must give the same bytes.
            pixels.Premultiply();
            ASSERT_EQ(atlas.uploads.size(), 1) << name;
            EXPECT_EQ(atlas.uploads[0].cell.bytes, Atlas::Pad(pixels).padded.bytes) << name;
        }
    }
}

TEST_F(Pictures, TheSpritesOfAHiddenScreenAreReadAheadAndReachTheAtlasBeforeItOpens) {
    Node& hidden = Spawn(R"(
name: Hidden
active: false
children:
  - {name: Coin, Image: {sprite: art/icons/coin}}
  - {name: Ticket, Image: {sprite: art/icons/ticket, enabled: false}})");
    Node& home = Spawn("{name: Home}");
    auto& reader = home.Add<ReadsAhead>();
    reader.nodes = {hidden};
    reader.delay = 0.5f;
    Atlas& atlas = Shared<Atlas>();
    atlas.uploads.clear();
    home.SetActive(false);
    // The reader was added to a node already active, before its nodes and delay were set. Hiding
    // and showing the node enables it again with those values in place.
    home.SetActive(true);
    RunSeconds(0.3f);
    EXPECT_FALSE(Sprite::SettleReadAhead(1 << 30)) << "not before its delay";

    RunSeconds(0.5f);
    // One sprite at a time, when a frame has room for fewer pixels than one holds.
    for (const std::size_t settled : {1U, 2U}) {
        // The read finishes in its own time, so this polls for up to 2000 tries. With room for a
        // single pixel, a successful call still settles one whole sprite, so progress is made even
        // when a picture exceeds the budget.
        for (int tries = 0; tries < 2000 && !Sprite::SettleReadAhead(1); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(atlas.uploads.size(), settled);
    }
    // Both sprites are placed, so even a large budget finds nothing left to settle.
    EXPECT_FALSE(Sprite::SettleReadAhead(1 << 30));

    hidden.SetActive(true);
    SceneDrawer drawer;
    drawer.Draw(Shared<Scene>().Root(), Camera::Main().WorldArea());
    EXPECT_EQ(atlas.uploads.size(), 2U) << "the opening frame neither reads nor places them again";
    // A sprite without a place would share the white region, so a different one shows that the
    // coin has its own.
    EXPECT_NE(Content().Load<Sprite>("art/icons/coin").GetRegion().uv, atlas.White().uv);
}
