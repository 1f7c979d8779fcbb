/*
 * Draws the gallery scene offscreen at two screen sizes, saves each picture and checks that it
 * holds many colours and that no error was logged. It cannot tell whether the drawing looks right,
 * which is why the pictures are kept.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "platform/OffscreenContext.h"
#include "support/EngineTest.h"

using namespace Engine;

using Gallery = EngineTest;

// It leaves gallery-WxH.png in the build folder, to be looked at after a change to drawing or to the kit.
TEST_F(Gallery, DrawsTheWholeKitOnShortAndTallScreens) {
    constexpr std::size_t kFewestColors = 1000;
    const Platform::OffscreenContext context({});
    Renderer renderer;
    const std::string buildFolder = InstalledFolder() + "/../..";
    LoadScene((std::ostringstream() << std::ifstream(Content().Folder() + "/../tests/app/Gallery.yaml").rdbuf()).str());

    for (const auto& [width, height] : {std::pair{540, 960}, {1080, 2400}}) {
        Camera::Main().SetScreenSize(width, height);
        // The scene runs on after the change of size, so the picture shows it at the new one.
        RunSeconds(1);
        const Picture shot = renderer.ReadScreen({{}, Camera::Main().ScreenSize()});
        std::ofstream(Format("{}/gallery-{}x{}.png", buildFolder, width, height)) << shot.EncodePng();

        std::set<std::array<std::uint8_t, 3>> colors;
        for (std::size_t i = 0; i < shot.bytes.size(); i += Picture::kChannels) {
            // Counts distinct triples of the first three channels. A blank screen would give a
            // single one, far below the limit.
            colors.insert({shot.bytes[i], shot.bytes[i + 1], shot.bytes[i + 2]});
        }
        EXPECT_GT(colors.size(), kFewestColors);
    }
    EXPECT_EQ(TakeLog(Log::Level::Error), std::vector<std::string>());
}
