#include <gmock/gmock.h>

#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "platform/OffscreenContext.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

constexpr float kTolerance = 0.02f;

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
    void Show(const std::string& children) {
        LoadScene(Format(R"(children: [{{name: Canvas, Canvas: {{}}, Image: {{color: "#000000"}}, children: [{}]}}])",
                         children));
        RunFrames();
    }

    /// In UI units from the middle of the screen.
    Color PixelAt(float x, float y) {
        const Vec2 corner = Camera::Main().WorldToScreen(Vec3{x, y} / kUnitsPerWorldUnit);
        const Picture picture = renderer.ReadScreen({corner, corner + Vec2{1, 1}});
        const auto channel = [&](int index) { return static_cast<float>(picture.At(0, 0)[index]) / 255; };
        return {channel(0), channel(1), channel(2), channel(3)};
    }

    Platform::OffscreenContext context{{}};
    Renderer renderer;
};

}  // namespace

TEST_F(Rendering, WidgetsDrawInTreeOrderAndGroupsFadeThem) {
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

TEST_F(Rendering, TintsFadeOnUnscaledTime) {
    Show("{name: Square, Rect: {size: 400}, Image: {}}");
    Time::SetScale(0);

    At<Image>("Square").FadeColor({1, 0, 0, 1}, 0);
    At<Image>("Square").FadeAlpha(0, 1);
    RunSeconds(0.5f);

    EXPECT_THAT(PixelAt(0, 0), IsColor(0.5f, 0, 0));
}

TEST_F(Rendering, AWideWindowShowsTheGameCentredAndAnEmptyOneBreaksNothing) {
    Camera::Main().SetScreenSize(0, 0);
    Show("{name: TooWide, Rect: {size: [5000, 400]}, Image: {}}");
    renderer.DrawScreen();

    Camera::Main().SetScreenSize(1600, 900);
    RunFrames();

    EXPECT_THAT(PixelAt(530, 0), kIsWhite);
    EXPECT_THAT(PixelAt(550, 0), testing::Not(kIsWhite));
}
