#include <gtest/gtest.h>

#include <vector>

#include "platform/WindowPlace.h"

using namespace Platform;

namespace {

constexpr PixelSize kUsual{540, 960};
constexpr PixelSize kFloor{270, 480};

bool Overlap(const WindowPlace& a, const WindowPlace& b) {
    return a.x < b.x + b.size.width && b.x < a.x + a.size.width;
}

}  // namespace

// Two games on one desktop must both be seen whole, side by side, wherever the desktop can hold them at some size.
TEST(WindowPlace, TwoGamesStandSideBySideWithinTheDesktop) {
    struct Case {
        DesktopRoom desktop;
        int narrowedTo = 0;
    };
    for (const Case& tried : {Case{{0, 1400}, 540}, Case{{0, 1920}, 540}, Case{{1920, 1096}, 540}, Case{{0, 1080}, 524},
                              Case{{100, 900}, 344}}) {
        const WindowPlace first = PlaceWindow(tried.desktop, kUsual, 0, true, kFloor);
        const WindowPlace second = PlaceWindow(tried.desktop, kUsual, 1, true, kFloor);
        EXPECT_EQ(first.size, kUsual) << tried.desktop.width;
        EXPECT_EQ(second.size.width, tried.narrowedTo) << tried.desktop.width;
        EXPECT_NEAR(static_cast<float>(second.size.height) / static_cast<float>(second.size.width),
                    static_cast<float>(kUsual.height) / static_cast<float>(kUsual.width), 0.01f)
            << tried.desktop.width;
        EXPECT_FALSE(Overlap(first, second)) << tried.desktop.width;
        for (const WindowPlace& place : {first, second}) {
            EXPECT_GE(place.x, tried.desktop.x) << tried.desktop.width;
            EXPECT_LE(place.x + place.size.width, tried.desktop.x + tried.desktop.width) << tried.desktop.width;
        }
    }
}

TEST(WindowPlace, FurtherGamesFillTheRowAndThenGoOverTheFirstAStepApart) {
    const DesktopRoom desktop{0, 1920};
    std::vector<WindowPlace> places;
    places.reserve(5);
    for (int slot = 0; slot < 5; ++slot) {
        places.push_back(PlaceWindow(desktop, kUsual, slot, true, kFloor));
    }
    // Two whole windows fit beside each other from 412 to 1508, the third is narrowed to what is left on the right,
    // and none of them overlap.
    EXPECT_EQ(places[0].x, 412);
    EXPECT_EQ(places[2].size.width, 1920 - 1508 - kWindowGap);
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_FALSE(Overlap(places[a], places[b])) << a << " " << b;
        }
    }
    EXPECT_EQ(places[3].size, kUsual);
    EXPECT_EQ(places[4].x - places[3].x, kWindowCascade);
    // A size that the player chose is kept: the window goes over the first instead.
    const WindowPlace chosen = PlaceWindow({0, 1000}, kUsual, 1, false, kFloor);
    EXPECT_EQ(chosen.size, kUsual);
    EXPECT_LE(chosen.x + chosen.size.width, 1000);
    // Too narrow to hold even half a window beside the first: it goes over it too.
    EXPECT_EQ(PlaceWindow({0, 700}, kUsual, 1, true, kFloor).size, kUsual);
}
