/*
 * Draws small scenes with the real renderer in an offscreen context and checks the pixels, or the
 * kind of frame that came out. A test loads widgets over a black canvas, changes a node or
 * component, steps the engine's time and calls DrawScreen, whose answer tells a steady change from
 * looping motion, an unchanged screen or a frame held back. Two readings are set against each
 * other: ReadScreen draws the scene anew as it stands now, while ReadShown and the window give
 * what the last frame left. Where the renderer reuses earlier pixels, both must agree.
 */
#include <GLES2/gl2.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Rect.h"
#include "platform/OffscreenContext.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// About 5 of the 255 levels of a channel, which leaves room for rounding in blending.
constexpr float kTolerance = 0.02f;

// Compares the channel that is farthest off, so one wrong channel is enough to fail. Alpha is not
// looked at.
MATCHER_P3(IsColor, r, g, b, "") {
    *result_listener << Format("which is {:.2f} {:.2f} {:.2f}", arg.r, arg.g, arg.b);
    return std::max({std::abs(arg.r - r), std::abs(arg.g - g), std::abs(arg.b - b)}) < kTolerance;
}

const auto kIsBlack = IsColor(0, 0, 0);
const auto kIsWhite = IsColor(1, 1, 1);
const auto kIsRed = IsColor(1, 0, 0);
const auto kIsBlue = IsColor(0, 0, 1);

/// Draws widgets over black with the real renderer, and reads pixels back.
class Rendering : public EngineTest {
protected:
    // The children go in as an argument, so their braces stay single. A caller that builds them
    // with Format itself has to double the braces in its own pattern.
    void Show(const std::string& children) {
        LoadScene(Format(R"(children: [{{name: Canvas, Canvas: {{}}, Image: {{color: "#000000"}}, children: [{}]}}])",
                         children));
        RunFrames();
    }

    /// Draws the screen once its pictures are read, which the renderer waits for before it shows a frame that needs
    /// them.
    Renderer::Frame DrawWhenRead() {
        // Gives up after 2000 tries a millisecond apart and returns Held, so a picture that is
        // never read fails the caller's check and does not hang the test.
        for (int tries = 0; tries < 2000; ++tries) {
            if (const Renderer::Frame frame = renderer.DrawScreen(); frame != Renderer::Frame::Held) {
                return frame;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Renderer::Frame::Held;
    }

    /// In UI units from the middle of the screen.
    Color PixelAt(float x, float y) {
        const Vec2 corner = Camera::Main().WorldToScreen(Vec3{x, y} / kUnitsPerWorldUnit);
        // Reads an area of one pixel by drawing it anew. The renderer's counters asked for
        // afterwards, such as HiddenQuads, therefore tell of this small drawing and not of a whole
        // frame.
        const Picture picture = renderer.ReadScreen({corner, corner + Vec2{1, 1}});
        const auto channel = [&](int index) { return static_cast<float>(picture.At(0, 0)[index]) / 255; };
        return {channel(0), channel(1), channel(2), channel(3)};
    }

    /// The red of a pixel as the last frame drawn shows it, in UI units from the middle of the screen.
    int ShownRedAt(float x, float y) {
        const Vec2 corner = Camera::Main().WorldToScreen(Vec3{x, y} / kUnitsPerWorldUnit);
        return renderer.ReadShown({corner, corner + Vec2{1, 1}}).At(0, 0)[0];
    }

    /// What the window holds, as the last frame shown left it, in rows from the top; without alpha.
    static std::vector<std::uint8_t> WindowPixels() {
        const int width = RoundToInt(Camera::Main().ScreenSize().x);
        const int height = RoundToInt(Camera::Main().ScreenSize().y);
        // GL_RGBA in unsigned bytes writes four bytes a pixel, so kChannels has to be 4 for the
        // buffer to be large enough.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height) * Picture::kChannels);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // OpenGL hands over the bottom row first, hence the flip.
        return WithoutAlpha(rows, width, height, true);
    }

    /// How far apart, in levels of one channel at most, the window and a drawing of the whole screen read back are.
    int FarthestFromADrawing() {
        // The drawing is made before the window is read, so the comparison relies on ReadScreen
        // leaving the window's own framebuffer as the last frame left it.
        const Picture whole = renderer.ReadScreen({{}, Camera::Main().ScreenSize()});
        const std::vector<std::uint8_t> drawn = WithoutAlpha(whole.bytes, whole.width, whole.height, false);
        const std::vector<std::uint8_t> shown = WindowPixels();
        // A difference in size is reported here, and the loop then stops at the shorter of the two
        // so that it reads past neither.
        EXPECT_EQ(shown.size(), drawn.size());
        int farthest = 0;
        // Both bytes become int before they are subtracted, so a pixel darker than expected gives
        // a negative number and does not wrap round.
        for (std::size_t i = 0; i < std::min(shown.size(), drawn.size()); ++i)
            farthest = std::max(farthest, std::abs(shown[i] - drawn[i]));
        return farthest;
    }

    // Copies three of each pixel's channels, row by row from the top. With the picture upside down
    // and 3 rows high, row 0 is taken from row 2, row 1 from itself and row 2 from row 0.
    static std::vector<std::uint8_t> WithoutAlpha(const std::vector<std::uint8_t>& pixels, int width, int height,
                                                  bool isUpsideDown) {
        std::vector<std::uint8_t> colors;
        for (int row = 0; row < height; ++row) {
            const int from = isUpsideDown ? height - 1 - row : row;
            for (int x = 0; x < width; ++x) {
                const auto* pixel = &pixels[(static_cast<std::size_t>(from) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                            Picture::kChannels];
                colors.insert(colors.end(), pixel, pixel + 3);
            }
        }
        return colors;
    }

    // Has to stand before the renderer: members are made in this order and destroyed in the
    // reverse, so the context is there for as long as the renderer may call OpenGL.
    Platform::OffscreenContext context{{}};
    Renderer renderer;
};

}  // namespace

TEST_F(Rendering, WidgetsDrawInTreeOrderAndGroupsFadeThem) {
    // Half of each size is how far a square reaches from its middle: Over to 100, Under to 200. So
    // 150 sees red and 300 the black canvas. Hidden would reach 450 and cover all three points if
    // an inactive node were drawn. Faded is white at half alpha over black, which gives 0.5.
    Show(R"({name: Under, Rect: {size: 400}, Image: {color: "#FF0000"}},
            {name: Over, Rect: {size: 200}, Image: {color: "#0000FF"}},
            {name: Hidden, active: false, Rect: {size: 900}, Image: {}},
            {name: Group, position: [0, 600], CanvasGroup: {alpha: 0.5},
             children: [{name: Faded, Rect: {size: 100}, Image: {}}]})");

    EXPECT_THAT(PixelAt(0, 0), kIsBlue);
    EXPECT_THAT(PixelAt(150, 0), kIsRed);
    EXPECT_THAT(PixelAt(300, 0), kIsBlack);
    EXPECT_THAT(PixelAt(0, 600), IsColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(renderer.DrawCalls(), 1);
}

TEST_F(Rendering, MasksNestAndClipOnlyTheirChildren) {
    // The round mask has a radius of 200 and the inner one covers heights 0 to 400, so Fill shows
    // only where the two overlap. The point (185, 185) is about 262 from the middle: inside the
    // square of the round sprite but outside its circle. After follows the masks in the tree and
    // must not be clipped by them.
    Show(R"({name: Round, Rect: {size: 400}, Image: {sprite: art/ui/circle}, Mask: {showGraphic: false}, children: [
              {name: Upper, Rect: {size: [800, 400], position: [0, 200]}, Mask: {}, children: [
                {name: Fill, Rect: {size: 2000}, Image: {color: "#FF0000"}}]}]},
            {name: After, Rect: {size: 100, position: [400, 0]}, Image: {color: "#0000FF"}})");

    EXPECT_THAT(PixelAt(0, 100), kIsRed);
    EXPECT_THAT(PixelAt(0, -100), kIsBlack) << "outside the inner mask";
    EXPECT_THAT(PixelAt(185, 185), kIsBlack) << "in the corner of the round one";
    EXPECT_THAT(PixelAt(400, 0), kIsBlue);
}

TEST_F(Rendering, SpritesSortInTheirGroupAndObeyItsMask) {
    // Inside comes first in the tree but has the higher sorting order, so it lies over Back. It
    // asks to be seen inside the mask alone, so at 300, beyond the hole, Back shows through.
    Show(R"({name: Group, SortingGroup: {}, children: [
              {name: Inside, scale: 100, SpriteRenderer: {sprite: art/ui/white, color: "#FF0000", sortingOrder: 2, maskInteraction: Inside}},
              {name: Back, scale: 100, SpriteRenderer: {sprite: art/ui/white, color: "#0000FF", sortingOrder: 1}},
              {name: Hole, SpriteMask: {sprite: art/ui/circle}}]})");

    EXPECT_THAT(PixelAt(0, 0), kIsRed);
    EXPECT_THAT(PixelAt(300, 0), kIsBlue);
}

TEST_F(Rendering, FilledImagesShowTheirShare) {
    struct Case {
        const char* fields = nullptr;
        Vec2 filled;
        Vec2 empty;
    };
    // A quarter of 400 is 100, so a horizontal bar fills from -200 to -100: -150 is white and -50
    // is not. Reversed, it fills from the other end. The radial one starts at the top and goes
    // clockwise through the upper right quarter, or reversed through the upper left.
    for (const Case& each : {Case{"fill: Horizontal", {-150, 0}, {-50, 0}},
                             {"fill: Horizontal, fillReversed: true", {150, 0}, {50, 0}},
                             {"fill: Vertical", {0, -150}, {0, -50}},
                             {"fill: Radial", {100, 100}, {100, -100}},
                             {"fill: Radial, fillReversed: true", {-100, 100}, {100, 100}}}) {
        Show(Format("{{name: Bar, Rect: {{size: 400}}, Image: {{fillAmount: 0.25, {}}}}}", each.fields));

        EXPECT_THAT(PixelAt(each.filled.x, each.filled.y), kIsWhite) << each.fields;
        EXPECT_THAT(PixelAt(each.empty.x, each.empty.y), kIsBlack) << each.fields;
    }
}

TEST_F(Rendering, WhatAnOpaqueQuadCoversWholeIsLeftOutAndAllElseStillShows) {
    struct Case {
        const char* cover = nullptr;
        // Chosen where a wrong omission would show. (430, 430) lies within the red square, which
        // reaches 450, but about 608 from the middle, past the circle's radius of 500. (400, 0)
        // lies outside the window mask, which reaches 300.
        Vec2 at;
        Color seen;
        // How many quads are left out beneath an opaque one. The red square hides the backdrop in
        // each case, which makes 1; only the opaque, unmasked cover hides the red square as well,
        // which makes 2.
        int hidden = 0;
    };
    constexpr Color kBlue{0, 0, 1, 1};
    constexpr Color kRed{1, 0, 0, 1};
    for (const Case& each : {
             // A pixel is read by drawing it alone: there the red square covers the backdrop, and the cover both.
             Case{R"({name: Cover, Rect: {size: 5000}, Image: {color: "#0000FF"}})", {0, 0}, kBlue, 2},
             {R"({name: Group, CanvasGroup: {alpha: 0.5}, children: [
                   {name: Cover, Rect: {size: 5000}, Image: {color: "#0000FF"}}]})",
              {0, 0},
              {0.5f, 0, 0.5f, 1},
              1},
             {"{name: Round, Rect: {size: 1000}, Image: {sprite: art/ui/circle}}", {430, 430}, kRed, 1},
             {R"({name: Window, Rect: {size: 600}, Mask: {}, children: [
                   {name: Cover, Rect: {size: 5000}, Image: {color: "#0000FF"}}]})",
              {400, 0},
              kRed,
              1},
             // Faded out whole, it paints nothing, and is left out too.
             {R"({name: Group, CanvasGroup: {alpha: 0}, children: [
                   {name: Cover, Rect: {size: 5000}, Image: {color: "#0000FF"}}]})",
              {0, 0},
              kRed,
              1},
         }) {
        Show(Format(R"({{name: Under, Rect: {{size: 900}}, Image: {{color: "#FF0000"}}}}, {})", each.cover));

        EXPECT_THAT(PixelAt(each.at.x, each.at.y), IsColor(each.seen.r, each.seen.g, each.seen.b)) << each.cover;
        EXPECT_EQ(renderer.HiddenQuads(), each.hidden) << each.cover;
    }
}

// A dark layer over the whole screen lets the renderer keep a picture of what lies beneath and
// draw just the dimming and what stands above it. The steps tell which changes may leave that
// picture in use, and each result is compared with a full drawing.
TEST_F(Rendering, BeneathADimmingWhatStandsStillIsShownFromItsPictureAsADrawingWouldShowIt) {
    for (const bool inPlace : {false, true}) {
        // The renderer outlives the scene loaded in each round, so the mode is set before the
        // scene is shown, and both modes go through the same steps.
        renderer.DrawInPlace(inPlace);
        Show(R"({name: Under, Rect: {size: 300, position: [-200, 0]}, Image: {color: "#FF0000"}},
                {name: Round, Rect: {size: 400, position: [150, 300]}, Image: {sprite: art/ui/circle}},
                {name: Dim, CanvasGroup: {alpha: 0.3}, children: [
                  {name: Shade, Rect: {size: 5000}, Image: {color: "#203060"}}]},
                {name: Popup, Rect: {size: 200}, Image: {color: "#0000FF"}})");
        ASSERT_EQ(DrawWhenRead(), Renderer::Frame::Changed);
        const auto expectWhole = [&](const std::string& after) {
            // Blending and the program that stands for it may round a channel apart.
            EXPECT_LE(FarthestFromADrawing(), 1) << after << (inPlace ? ", in place" : ", in a picture");
        };
        struct Step {
            const char* after;
            std::function<void()> change;
            // Whether the frame after this step may use kept quads. The answer depends on the step
            // before it as well, so the order of the steps matters: a move beneath spoils the
            // picture for one frame, and the next deepening finds a new one. At alpha 0 there is
            // no dimming left to keep anything beneath.
            bool isKept;
        };
        for (const Step& step : {
                 Step{"the dimming deepens, what lies beneath having stood still",
                      [&] { At<CanvasGroup>("Dim").alpha = 0.5f; }, true},
                 {"the popup moves",
                  [&] {
                      NodeAt("Popup").SetLocalPosition({50, -100, 0});
                  },
                  true},
                 {"what lies beneath moves",
                  [&] {
                      NodeAt("Under").SetLocalPosition({-250, -300, 0});
                  },
                  false},
                 {"the dimming deepens again", [&] { At<CanvasGroup>("Dim").alpha = 0.7f; }, true},
                 {"the dimming fades out", [&] { At<CanvasGroup>("Dim").alpha = 0; }, false},
             }) {
            step.change();
            RunFrames();
            // Drawn without waiting: the first frame already had its pictures read, so Held would
            // be a failure here.
            ASSERT_EQ(renderer.DrawScreen(), Renderer::Frame::Changed) << step.after;
            EXPECT_EQ(renderer.KeptQuads() > 0, step.isKept) << step.after;
            expectWhole(step.after);
        }
    }
}

// Here the picture kept is of the fading layer itself, not of what lies beneath it. So a move
// beneath leaves it in use, while a move inside the page spoils it for that frame.
TEST_F(Rendering, ALayerThatFadesAsAWholeIsShownFromItsPictureAsADrawingWouldShowIt) {
    for (const bool inPlace : {false, true}) {
        renderer.DrawInPlace(inPlace);
        // The backdrop reaches from -5100 to -100, so the page covers the left of the screen and
        // leaves the rest open. Under, from -350 to -50, lies across that edge, which lets both
        // covered and bare pixels be compared.
        Show(R"({name: Under, Rect: {size: 300, position: [-200, 0]}, Image: {color: "#FF0000"}},
                {name: Beside, Rect: {size: 200, position: [300, 300]}, Image: {color: "#0000FF"}},
                {name: Page, CanvasGroup: {alpha: 0.4}, children: [
                  {name: Backdrop, Rect: {size: 5000, position: [-2600, 0]}, Image: {color: "#30C060"}},
                  {name: Round, Rect: {size: 300, position: [300, 0]}, Image: {sprite: art/ui/circle}}]})");
        ASSERT_EQ(DrawWhenRead(), Renderer::Frame::Changed);
        EXPECT_EQ(renderer.KeptLayerQuads(), 0) << "a layer not seen before";
        struct Step {
            const char* after;
            std::function<void()> change;
            // Whether quads of a kept layer are used in this frame. At an alpha of 1 the page no
            // longer fades, and it is drawn directly again.
            bool isKept;
        };
        for (const Step& step : {
                 Step{"the page fades in, having stood still", [&] { At<CanvasGroup>("Page").alpha = 0.5f; }, true},
                 {"it fades on", [&] { At<CanvasGroup>("Page").alpha = 0.6f; }, true},
                 {"what it holds moves",
                  [&] {
                      At<CanvasGroup>("Page").alpha = 0.7f;
                      NodeAt("Round").SetLocalPosition({250, -150, 0});
                  },
                  false},
                 {"it fades on after the move", [&] { At<CanvasGroup>("Page").alpha = 0.8f; }, true},
                 {"what lies beneath it moves",
                  [&] {
                      At<CanvasGroup>("Page").alpha = 0.9f;
                      NodeAt("Under").SetLocalPosition({-150, -300, 0});
                      NodeAt("Beside").SetLocalPosition({250, 250, 0});
                  },
                  true},
                 {"it is shown whole", [&] { At<CanvasGroup>("Page").alpha = 1; }, false},
             }) {
            step.change();
            RunFrames();
            ASSERT_EQ(renderer.DrawScreen(), Renderer::Frame::Changed) << step.after;
            EXPECT_EQ(renderer.KeptLayerQuads() > 0, step.isKept) << step.after;
            // The kept picture holds the layer's pixels rounded to a level before they are faded.
            EXPECT_LE(FarthestFromADrawing(), 1) << step.after << (inPlace ? ", in place" : ", in a picture");
        }
    }
}

TEST_F(Rendering, TintsFadeOnUnscaledTime) {
    Show("{name: Square, Rect: {size: 400}, Image: {}}");
    // Stops scaled time, so a fade that ran on it would stay at its start.
    Time::SetScale(0);

    // A duration of 0 sets the red at once. The second fade then takes alpha from 1 to 0 in a
    // second and must leave that colour alone: after half a second, half red lies over black.
    At<Image>("Square").FadeColor({1, 0, 0, 1}, 0);
    At<Image>("Square").FadeAlpha(0, 1);
    RunSeconds(0.5f);

    EXPECT_THAT(PixelAt(0, 0), IsColor(0.5f, 0, 0));
}

TEST_F(Rendering, AWideWindowShowsTheGameCentredAndAnEmptyOneBreaksNothing) {
    // With no area at all, loading, layout and drawing still have to get through, without dividing
    // by a zero width or height.
    Camera::Main().SetScreenSize(0, 0);
    Show("{name: TooWide, Rect: {size: [5000, 400]}, Image: {}}");
    renderer.DrawScreen();

    Camera::Main().SetScreenSize(1600, 900);
    RunFrames();

    // The square reaches 2500 to either side, yet white has to end between 530 and 550: the game
    // keeps to its own width in the middle of the wide window.
    EXPECT_THAT(PixelAt(530, 0), kIsWhite);
    EXPECT_THAT(PixelAt(550, 0), testing::Not(kIsWhite));
}

TEST_F(Rendering, OnlyAChangeIsDrawnAndLoopingMotionAtItsOwnSlowerPace) {
    using Frame = Renderer::Frame;
    Show(R"({name: Still, Rect: {size: 400}, Image: {color: "#FF0000"}},
            {name: Swaying, Rect: {size: 100, position: [300, 300]}, Image: {color: "#0000FF"}})");
    Node& swaying = NodeAt("Swaying");
    EXPECT_EQ(renderer.DrawScreen(), Frame::Changed);
    EXPECT_EQ(renderer.DrawScreen(), Frame::Unchanged);

    // Tells the renderer that the movement of this node is a loop, and may be shown at a slower
    // pace than a steady change.
    swaying.CountLoopingMover(true);
    swaying.SetLocalAngle(-1);
    RunFrames();
    EXPECT_EQ(renderer.DrawScreen(), Frame::Changed) << "since that moved while it was still";
    std::vector<Frame> frames;
    // A call of RunFrames moves time on by 0.02 s, so this is one second in which the node turns
    // in every frame.
    for (int frame = 1; frame <= 50; ++frame) {
        swaying.SetLocalAngle(static_cast<float>(frame));
        RunFrames();
        frames.push_back(renderer.DrawScreen());
    }
    const auto drawn = std::ranges::count(frames, Frame::Looping);
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 50 / 5);
    // No other answer may occur: a turn that is not shown yet is Held, not Unchanged, since the
    // window is behind the scene.
    EXPECT_EQ(drawn + std::ranges::count(frames, Frame::Held), 50);

    At<Image>("Still").color = {0, 1, 0, 1};
    RunFrames();
    EXPECT_EQ(renderer.DrawScreen(), Frame::Changed) << "at once, though the last frame was drawn just now";
    swaying.CountLoopingMover(false);
    swaying.SetLocalAngle(0);
    RunFrames();
    EXPECT_EQ(renderer.DrawScreen(), Frame::Changed) << "once nothing loops there any more";
    // Asks for a drawing though nothing has changed, so the answer is Changed where it would
    // otherwise be Unchanged.
    renderer.Redraw();
    EXPECT_EQ(renderer.DrawScreen(), Frame::Changed);
}

TEST_F(Rendering, AFrameThatChangedInPlacesShowsWhatAWholeFrameWouldInTheWindowOrInItsPicture) {
    for (const bool inPlace : {false, true}) {
        renderer.DrawInPlace(inPlace);
        // The swaying bar is clipped by a round mask and partly covered by Over, so redrawing its
        // place alone has to bring back both the mask and what lies on top. Far stands apart,
        // which gives a second, separate place to redraw.
        Show(R"({name: Round, Rect: {size: 400}, Image: {sprite: art/ui/circle}, Mask: {showGraphic: false}, children: [
                  {name: Swaying, Rect: {size: [300, 100]}, Image: {color: "#FF0000"}}]},
                {name: Over, Rect: {size: 120, position: [150, 0]}, Image: {color: "#0000FF"}},
                {name: Far, Rect: {size: 100, position: [-400, 700]}, Image: {color: "#00FF00"}})");
        NodeAt("Swaying").CountLoopingMover(true);
        NodeAt("Swaying").SetLocalAngle(-1);
        ASSERT_EQ(DrawWhenRead(), Renderer::Frame::Changed);
        // Compares byte for byte, with no level of tolerance: pixels drawn again in part go
        // through the same blending as in a whole frame. The second check takes in alpha too.
        const auto expectWhole = [&](const std::string& after) {
            const Vec2 size = Camera::Main().ScreenSize();
            const Picture whole = renderer.ReadScreen({{}, size});
            EXPECT_TRUE(WindowPixels() == WithoutAlpha(whole.bytes, whole.width, whole.height, false))
                << after << (inPlace ? ", in place" : ", in a picture");
            EXPECT_TRUE(renderer.ReadShown({{}, size}).bytes == whole.bytes) << after;
        };
        for (const float angle : {30.0f, 75.0f}) {
            NodeAt("Swaying").SetLocalAngle(angle);
            // Waits one full period of the ambient pace, so the loop is due and the turn is drawn
            // and not held.
            RunSeconds(1 / Node::kAmbientPace);
            ASSERT_EQ(renderer.DrawScreen(), Renderer::Frame::Looping);
            expectWhole(Format("a turn to {}", angle));
        }
        // A change that is not looping, in one place, is drawn at once and only there.
        NodeAt("Far").SetLocalPosition({-300, 600, 0});
        At<Image>("Over").color = {1, 1, 0, 1};
        RunFrames();
        ASSERT_EQ(renderer.DrawScreen(), Renderer::Frame::Changed);
        expectWhole("a move and a new colour");
    }
}

// Passing true to DrawScreen says that the game is at rest, which lets the renderer redraw the
// looping nodes without going through the whole tree. The result must not differ from a whole
// drawing.
TEST_F(Rendering, AtRestLoopingMotionAloneIsDrawnAgainAloneAndShowsWhatAWholeFrameWould) {
    // A sorting group draws what is inside it in an order of its own, so looping motion there has the whole tree drawn.
    for (const bool inPlace : {false, true}) {
        for (const bool withGroup : {false, true}) {
            renderer.DrawInPlace(inPlace);
            Show(Format(
                R"({{name: Round, Rect: {{size: 400}}, Image: {{sprite: art/ui/circle}}, Mask: {{showGraphic: false}},
                          children: [{{name: Swaying, Rect: {{size: [300, 100]}}, Image: {{color: "#FF0000"}}, children: [
                            {{name: Tip, Rect: {{size: 40, position: [150, 0]}}, Image: {{color: "#FFFFFF"}}}}]}}]}},
                        {{name: Group, Rect: {{size: 10}}, {}, children: [
                          {{name: Spinning, Rect: {{size: 100, position: [-300, -300]}}, Image: {{color: "#00FF00"}}}}]}},
                        {{name: Over, Rect: {{size: 120, position: [150, 0]}}, Image: {{color: "#0000FF"}}}})",
                withGroup ? "SortingGroup: {}" : "Image: {color: \"#202020\"}"));
            NodeAt("Swaying").CountLoopingMover(true);
            NodeAt("Spinning").CountLoopingMover(true);
            ASSERT_EQ(DrawWhenRead(), Renderer::Frame::Changed);
            // The moves follow on from one another. The last three take the bar partly out of the
            // circle, then beyond the screen, where its old place has to be cleared with nothing
            // new to draw, and then back to a place where it was not drawn the frame before.
            const std::vector<std::pair<std::string, std::function<void()>>> moves{
                {"a turn", [&] { NodeAt("Swaying").SetLocalAngle(30); }},
                {"another", [&] { NodeAt("Swaying").SetLocalAngle(75); }},
                {"a turn of another", [&] { NodeAt("Spinning").SetLocalAngle(45); }},
                {"a move partly out of its mask",
                 [&] {
                     NodeAt("Swaying").SetLocalPosition({0, 260, 0});
                 }},
                {"a move out of view",
                 [&] {
                     NodeAt("Swaying").SetLocalPosition({0, 2000, 0});
                 }},
                {"a move back",
                 [&] {
                     NodeAt("Swaying").SetLocalPosition({40, 0, 0});
                 }},
            };
            for (const auto& [name, move] : moves) {
                const std::string where = Format("{}{}{}", name, inPlace ? ", in place" : ", in a picture",
                                                 withGroup ? ", beside a sorting group" : "");
                // The two waits make 0.6 s between looping frames, longer than the 0.4 s period,
                // so the move is due when it is drawn. The draw in between has to find nothing,
                // which shows that the move alone causes the next one.
                RunSeconds(0.3f);
                ASSERT_EQ(renderer.DrawScreen(true), Renderer::Frame::Unchanged) << "before " << where;
                move();
                RunSeconds(0.3f);
                ASSERT_EQ(renderer.DrawScreen(true), Renderer::Frame::Looping) << where;
                const Vec2 size = Camera::Main().ScreenSize();
                const Picture whole = renderer.ReadScreen({{}, size});
                EXPECT_TRUE(WindowPixels() == WithoutAlpha(whole.bytes, whole.width, whole.height, false)) << where;
            }
        }
    }
}

TEST_F(Rendering, LoopingMotionIsShownAtThePaceItsMoverAsksFor) {
    Show(R"({name: Swaying, Rect: {size: 100, position: [-300, 300]}, Image: {color: "#0000FF"}},
            {name: Turning, Rect: {size: 100, position: [300, 300]}, Image: {color: "#FF0000"}})");
    NodeAt("Swaying").CountLoopingMover(true);
    // A node can be counted by several movers at once. The fastest pace holds, 25 here, and when
    // that one is taken away the remaining 10 takes over.
    NodeAt("Turning").CountLoopingMover(true, 25);
    NodeAt("Turning").CountLoopingMover(true, 10);
    renderer.DrawScreen();
    EXPECT_EQ(renderer.LoopingPace(), 25);

    // Fifty frames of 0.02 s make the second. One node is turned in each of them, and the frames
    // that showed looping motion are counted.
    const auto drawnInASecond = [&](const std::string& moved) {
        int drawn = 0;
        for (int frame = 1; frame <= 50; ++frame) {
            NodeAt(moved).SetLocalAngle(static_cast<float>(frame));
            RunFrames();
            drawn += renderer.DrawScreen() == Renderer::Frame::Looping ? 1 : 0;
        }
        return drawn;
    };
    EXPECT_LE(drawnInASecond("Swaying"), 5);
    EXPECT_GE(drawnInASecond("Turning"), 24);

    // Takes the pace along, so that the right one of the two counts goes.
    NodeAt("Turning").CountLoopingMover(false, 25);
    const int slower = drawnInASecond("Turning");
    EXPECT_GE(slower, 9);
    EXPECT_LE(slower, 11);
    NodeAt("Turning").CountLoopingMover(false, 10);
    NodeAt("Swaying").CountLoopingMover(false);
    EXPECT_FALSE(NodeAt("Turning").HasLoopingMover());
    renderer.DrawScreen();
    // With every mover counted out again, nothing asks for a pace.
    EXPECT_EQ(renderer.LoopingPace(), 0);
}

TEST_F(Rendering, SlowLoopsShareTheFramesOfFasterOnesAndOfOtherChangesWithoutBeingShownMoreOften) {
    Show(R"({name: Swaying, Rect: {size: 100, position: [-300, 300]}, Image: {color: "#000000"}},
            {name: Turning, Rect: {size: 100, position: [300, 300]}, Image: {color: "#0000FF"}},
            {name: Still, Rect: {size: 100, position: [0, -300]}, Image: {color: "#0000FF"}})");
    Node& swaying = NodeAt("Swaying");
    swaying.CountLoopingMover(true);
    renderer.DrawScreen();
    // Each frame gives the slow loop a new shade, so the shade shown tells how often it was shown.
    int step = 0;
    // Runs the given number of frames and returns in how many the slow loop's new shade reached
    // the screen. The answer of DrawScreen would not do, as it does not say which of the loops a
    // frame has shown.
    const auto shownInFrames = [&](int frames, const std::function<void(int)>& each) {
        int shown = 0;
        for (int frame = 0; frame < frames; ++frame) {
            ++step;
            // One level of red more each frame, so any two frames shown in turn differ. It starts
            // again at 200, far more frames than pass between two showings.
            At<Image>("Swaying").color = {static_cast<float>(step % 200) / 255, 0, 0, 1};
            // Turned only while it counts as looping: otherwise each turn would be a steady
            // change, drawn at once, and upset the count.
            if (NodeAt("Turning").HasLoopingMover()) {
                NodeAt("Turning").SetLocalAngle(static_cast<float>(step));
            }
            each(frame);
            RunFrames();
            // Read on both sides of the draw. A frame that is held, or drawn for something else
            // alone, leaves the same red.
            const int before = ShownRedAt(-300, 300);
            renderer.DrawScreen();
            shown += ShownRedAt(-300, 300) != before ? 1 : 0;
        }
        return shown;
    };

    // Beside a loop of 10 frames a second, the slow one keeps its own pace (5 in 2 s) on the frames of the faster,
    // not the faster's frame before its time (every 0.3 s, 6 or 7).
    NodeAt("Turning").CountLoopingMover(true, 10);
    const int besideFaster = shownInFrames(100, [](int) {});
    EXPECT_GE(besideFaster, 4);
    EXPECT_LE(besideFaster, 5);
    NodeAt("Turning").CountLoopingMover(false, 10);

    // Alone, with a change of something else once a second: shown as often as before, and where the change falls
    // just before the loop is due, the two share the frame, so that they keep one beat.
    const auto none = [](int) {};
    const auto change = [&](int) { At<Image>("Still").color = {static_cast<float>(step % 200) / 255, 0, 1, 1}; };
    // Four seconds at one showing every 0.4 s make 10. The changes fall on frames 0, 50, 100 and
    // 150, and must not add showings of their own.
    const int withChanges = shownInFrames(200, [&](int frame) {
        if (frame % 50 == 0) {
            change(frame);
        }
    });
    EXPECT_GE(withChanges, 9);
    EXPECT_LE(withChanges, 10);
    // Stops right after a frame that showed the slow loop, so the frames that follow can be
    // counted from a known moment. Thirty frames are 0.6 s, more than one period, so the loop does
    // not run out first.
    const auto untilShown = [&] {
        for (int frame = 0; frame < 30 && shownInFrames(1, none) == 0; ++frame) {
        }
    };
    untilShown();
    // 16 frames are 0.32 s, short of the 0.4 s period. The change comes in the 17th, at 0.34 s,
    // near enough for the loop to share its frame; further down it comes in the 9th, at 0.18 s,
    // which is too soon.
    EXPECT_EQ(shownInFrames(16, none), 0);
    EXPECT_EQ(shownInFrames(1, change), 1) << "0.34 s after it was last shown, of its 0.4";
    untilShown();
    EXPECT_EQ(shownInFrames(8, none), 0);
    EXPECT_EQ(shownInFrames(1, change), 0) << "only 0.18 s after";
}

TEST_F(Rendering, ThePictureShownIsReadWithoutDrawingAgainAndAMovedSceneIsNotInItYet) {
    Show(R"({name: Red, Rect: {size: [300, 200], position: [-100, 150]}, Image: {color: "#FF0000"}},
            {name: Blue, Rect: {size: 120, position: [150, -200]}, Image: {color: "#0000FF"}})");
    renderer.DrawScreen();
    const Vec2 size = Camera::Main().ScreenSize();
    // A part off the middle and not the whole screen, so that rows read from the wrong end or a
    // shifted corner would give other pixels.
    const Area part{{size.x * 0.2f, size.y * 0.3f}, {size.x * 0.7f, size.y * 0.8f}};
    const Picture read = renderer.ReadShown(part);
    const Picture drawn = renderer.ReadScreen(part);
    ASSERT_EQ(read.width, drawn.width);
    ASSERT_EQ(read.height, drawn.height);
    EXPECT_TRUE(read.bytes == drawn.bytes);

    // What the window shows until the next frame is drawn, not what the scene has become.
    NodeAt("Red").SetActive(false);
    RunFrames();
    EXPECT_TRUE(renderer.ReadShown(part).bytes == read.bytes);
    // Shows that the scene really has changed within this part; without it the line before would
    // prove nothing.
    EXPECT_FALSE(renderer.ReadScreen(part).bytes == read.bytes);
    renderer.DrawScreen();
    EXPECT_TRUE(renderer.ReadShown(part).bytes == renderer.ReadScreen(part).bytes);
}

// At rest the renderer need not compare the whole tree each frame. This goes through the ways a
// change can still reach it: calls that count themselves, members written directly, running fades
// and looping motion.
TEST_F(Rendering, AtRestOnlyACountedChangeIsLookedForAtOnceAndTheRestNowAndThen) {
    using Frame = Renderer::Frame;
    Show(R"({name: Still, Rect: {size: 200}, Image: {color: "#FF0000", fill: Horizontal}},
            {name: Words, Rect: {size: [600, 100], position: [0, -400]}, Text: {text: "3:00", color: "#FFFFFF"}},
            {name: Hidden, active: false, Rect: {size: 100, position: [-300, 300]}, Image: {color: "#0000FF"}},
            {name: Swaying, Rect: {size: 100, position: [300, 300]}, Image: {color: "#0000FF"}},
            {name: Faded, Rect: {size: 100, position: [-300, -200]}, CanvasGroup: {}, Image: {color: "#00FF00"}})");
    ASSERT_EQ(renderer.DrawScreen(), Frame::Changed);
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Unchanged);

    // Each is counted as it is made, and shows at the next frame at rest.
    const std::vector<std::pair<std::string, std::function<void()>>> counted{
        {"a move",
         [&] {
             NodeAt("Still").SetLocalPosition({50, 0, 0});
         }},
        {"a new size",
         [&] {
             NodeAt("Still").GetRect()->SetSizeDelta({300, 300});
         }},
        {"a node shown", [&] { NodeAt("Hidden").SetActive(true); }},
        {"a node hidden", [&] { NodeAt("Hidden").SetActive(false); }},
        {"a new text", [&] { At<Label>("Words").SetText("2:59"); }},
        {"a bar filled", [&] { At<Image>("Still").SetFillAmount(0.5f); }},
        {"a component disabled", [&] { At<Image>("Still").SetEnabled(false); }},
    };
    for (const auto& [name, change] : counted) {
        // Lets some time pass and then expects Unchanged, so that the Changed that follows can
        // come from this one change and not from a leftover of the one before.
        RunSeconds(0.1f);
        ASSERT_EQ(renderer.DrawScreen(true), Frame::Unchanged) << "before " << name;
        change();
        EXPECT_EQ(renderer.DrawScreen(true), Frame::Changed) << name;
    }

    // A member written straight is not counted, but the look of its drawable shows it at the next frame at rest.
    const std::vector<std::pair<std::string, std::function<void()>>> written{
        {"a colour",
         [&] {
             At<Image>("Swaying").color = {0, 1, 0, 1};
         }},
        {"a sprite", [&] { At<Image>("Swaying").sprite = Content().Load<Sprite>("art/ui/circle"); }},
        {"a group's fade", [&] { At<CanvasGroup>("Faded").alpha = 0.5f; }},
        {"a text's size", [&] { At<Label>("Words").size = 30; }},
    };
    for (const auto& [name, change] : written) {
        RunSeconds(0.1f);
        ASSERT_EQ(renderer.DrawScreen(true), Frame::Unchanged) << "before " << name;
        change();
        // A new sprite may have a picture that is not read yet, so this waits past frames that are
        // held.
        EXPECT_EQ(DrawWhenRead(), Frame::Changed) << name;
    }
    // Hiding the group is itself a change to be shown. After it, a new colour inside has no effect
    // on the screen, until the group's alpha brings the node back.
    At<CanvasGroup>("Faded").alpha = 0;
    ASSERT_EQ(renderer.DrawScreen(true), Frame::Changed);
    At<Image>("Faded").color = {1, 0, 0, 1};
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Unchanged) << "nothing of a group faded away shows";
    At<CanvasGroup>("Faded").alpha = 1;
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Changed);

    // A fade is looked at each frame while it runs, and once more when it has ended.
    At<Image>("Swaying").FadeAlpha(0.5f, 0.2f);
    for (int frame = 0; frame < 3; ++frame) {
        RunSeconds(0.05f);
        EXPECT_EQ(renderer.DrawScreen(true), Frame::Changed) << "frame " << frame << " of the fade";
    }
    RunSeconds(0.1f);
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Changed) << "its end";
    RunSeconds(0.05f);
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Unchanged);

    // Looping motion at rest is looked at only at its pace.
    Node& swaying = NodeAt("Swaying");
    swaying.CountLoopingMover(true);
    swaying.SetLocalAngle(-1);
    RunFrames();
    // The turn to -1 is drawn as a steady change, so the count below starts with the node already
    // known as looping.
    ASSERT_EQ(renderer.DrawScreen(true), Frame::Changed);
    std::vector<Frame> frames;
    for (int frame = 1; frame <= 50; ++frame) {
        swaying.SetLocalAngle(static_cast<float>(frame));
        RunFrames();
        frames.push_back(renderer.DrawScreen(true));
    }
    const auto drawn = std::ranges::count(frames, Frame::Looping);
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 50 / 5);
    // As in a game not at rest, each of the 50 turns is either shown as looping or held.
    EXPECT_EQ(drawn + std::ranges::count(frames, Frame::Held), 50);
    At<Label>("Words").SetText("2:58");
    EXPECT_EQ(renderer.DrawScreen(true), Frame::Changed) << "a steady change at once, beside looping motion";
}

TEST_F(Rendering, AFrameThatNeedsPicturesNotReadYetIsHeldUntilTheyAre) {
    using Frame = Renderer::Frame;
    Show(R"({name: Square, Rect: {size: 200}, Image: {color: "#FF0000"}})");
    ASSERT_EQ(renderer.DrawScreen(), Frame::Changed);
    // Kept to show below that a held frame leaves the window's pixels untouched, down to the last
    // byte.
    const std::vector<std::uint8_t> before = WindowPixels();

    LoadScene(R"(children: [{name: Canvas, Canvas: {}, Image: {color: "#000000"}, children: [
                   {name: Round, Rect: {size: 400}, Image: {sprite: art/ui/circle, color: "#FFFFFF"}}]}])");
    RunFrames();
    EXPECT_EQ(renderer.DrawScreen(), Frame::Held) << "its picture is read on another thread meanwhile";
    EXPECT_TRUE(WindowPixels() == before) << "the window keeps the last frame";
    EXPECT_EQ(DrawWhenRead(), Frame::Changed);
    EXPECT_THAT(PixelAt(0, 0), kIsWhite);
    // About 269 from the middle, where the circle's radius is 200, yet inside the square of its
    // sprite: black proves that the picture itself is drawn and not a plain white square.
    EXPECT_THAT(PixelAt(190, 190), kIsBlack) << "outside the circle";
}
