/*
 * Times a frame of a synthetic scene of moving sprites and outlined labels, built afresh by each
 * benchmark on its own Runtime. Two benchmarks stop at the draw list and share one measuring loop,
 * which also reports batches and heap allocations; the third goes on to read back the pixels. The
 * scene has to be built before the measuring starts, as the loop draws whatever the shared scene
 * then holds.
 */
#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Scene.h"
#include "platform/OffscreenContext.h"

using namespace Engine;

namespace {

constexpr int kLabels = 50;
constexpr float kSpread = 500;
constexpr int kWarmUpFrames = 3;

/// Circles the middle of the screen.
class Orbiter : public Component {
    void EachFrame() override {
        // The step is one unit long at a right angle to the position: from (3, 4) it is (-0.8,
        // 0.6). Being a tangent, it also widens the circle very slightly each frame.
        const Vec3 place = GetNode().LocalPosition();
        GetNode().SetLocalPosition(place + Vec3{-place.y, place.x}.Normalized());
    }
};

Node& Scatter(Node& parent) {
    Node& node = Node::Create("Item", parent);
    node.SetLocalPosition(Vec3::Of(Random::InsideCircle() * kSpread));
    return node;
}

/// Moving sprites of several kinds, with outlined labels among them.
Node& BuildCrowd(int spriteCount) {
    const std::array pictures{"art/icons/coin", "art/ui/star", "art/ui/badge"};
    Node& canvas = Node::Create("Canvas");
    canvas.Add<Canvas>();
    for (int i = 0; i < spriteCount; ++i) {
        Node& node = Scatter(canvas);
        node.Add<Image>().sprite = Content().Load<Sprite>(pictures[static_cast<std::size_t>(i) % pictures.size()]);
        node.Add<Orbiter>();
        // Spreads the labels evenly among the sprites: 500 sprites give a divisor of 10, so labels
        // at 0, 10, up to 490, which makes 50. The count must be at least kLabels, or the divisor
        // is 0; one that is no multiple gives more labels, as 120 gives 60.
        if (i % (spriteCount / kLabels) == 0) {
            auto& label = Scatter(canvas).Add<RichText>();
            label.material = Content().Load<Material>("materials/outline");
            label.SetText(Format("Label {}", i));
        }
    }
    return canvas;
}

/// Times the engine's whole share of a frame: the step, and the draw list that the graphics driver is handed.
void MeasureFrames(benchmark::State& state, Runtime& runtime) {
    SceneDrawer drawer;
    const auto runFrame = [&] {
        runtime.Step(Time::kFixedStep);
        return drawer.Draw(Shared<Scene>().Root(), Camera::Main().WorldArea()).batches.size();
    };
    // These untimed frames keep first-time work, and its allocations, out of the figures.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        runFrame();
    }
    std::size_t drawCalls = 0;
    std::size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const std::size_t before = AllocationCount();
        drawCalls = runFrame();
        allocations += AllocationCount() - before;
    }
    // The batches are those of the last frame alone, while the allocations are summed over all
    // timed frames and cover only this thread.
    state.counters["drawCalls"] = static_cast<double>(drawCalls);
    state.counters["allocations"] = static_cast<double>(allocations);
}

void MovingSprites(benchmark::State& state) {
    Runtime runtime(InstalledFolder() + "/assets");
    BuildCrowd(static_cast<int>(state.range(0)));
    MeasureFrames(state, runtime);
    state.SetComplexityN(state.range(0));
}

void InactiveSprites(benchmark::State& state) {
    Runtime runtime(InstalledFolder() + "/assets");
    // Switching off the canvas alone leaves the whole crowd in the scene beneath it.
    BuildCrowd(static_cast<int>(state.range(0))).SetActive(false);
    MeasureFrames(state, runtime);
}

/// Includes the graphics driver, which without a graphics card fills the pixels on the processor.
void MovingSpritesToPixels(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the renderer.
    const Platform::OffscreenContext context({});
    Runtime runtime(InstalledFolder() + "/assets");
    Renderer renderer;
    BuildCrowd(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto iteration : state) {
        runtime.Step(Time::kFixedStep);
        benchmark::DoNotOptimize(renderer.ReadScreen({{}, Camera::Main().ScreenSize()}));
    }
    state.counters["drawCalls"] = renderer.DrawCalls();
}

}  // namespace

BENCHMARK(MovingSprites)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(InactiveSprites)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
// Clock time also covers work the driver does on other threads, which this thread's processor time
// would miss.
BENCHMARK(MovingSpritesToPixels)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);
