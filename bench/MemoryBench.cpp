#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>

#include "drive/Script.h"
#include "drive/Table.h"
#include "drive/Targets.h"
#include "economy/shop/StockDisplay.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kGames = 500;
constexpr double kKilobyte = 1024;

double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

/// Whole games one after another, played by the computer's choices for the human too. The counters give the heap in use
/// after the first game, and how far it has moved from that after each hundred.
void HeapOverGames(benchmark::State& state) {
    Drive::Driver driver;
    Drive::Table table(driver);
    double first = 0;
    for ([[maybe_unused]] auto run : state) {
        for (int game = 1; game <= kGames; ++game) {
            table.StartDuel({});
            table.Autoplay(Drive::Table::kDefaultSkill);
            if (game == 1) {
                first = HeapInUse();
                state.counters["firstKB"] = first / kKilobyte;
            } else if (game % 100 == 0) {
                state.counters["game" + std::to_string(game) + "KB"] = (HeapInUse() - first) / kKilobyte;
            }
        }
    }
}

std::size_t CountNodes(const Engine::Node& node) {
    std::size_t count = 1;
    for (const auto& child : node.Children()) {
        count += CountNodes(*child);
    }
    return count;
}

/// Runs `cycle` 500 times on one game, which has first run for `settle` seconds. The counters give the heap and the
/// nodes after the first cycle, and how far they have moved after the last.
void HeapOverCycles(benchmark::State& state, float settle, const std::function<void(Drive::Driver&)>& cycle) {
    constexpr int kCycles = 500;
    Drive::Driver driver;
    driver.RunSeconds(settle);
    const auto nodes = [] { return static_cast<double>(CountNodes(Drive::NodeAt("Canvas"))); };
    double firstHeap = 0;
    double firstNodes = 0;
    for ([[maybe_unused]] auto run : state) {
        for (int done = 1; done <= kCycles; ++done) {
            cycle(driver);
            if (done == 1) {
                firstHeap = HeapInUse();
                firstNodes = nodes();
                state.counters["firstKB"] = firstHeap / kKilobyte;
                state.counters["firstNodes"] = firstNodes;
            }
        }
        state.counters["lastKB"] = (HeapInUse() - firstHeap) / kKilobyte;
        state.counters["lastNodes"] = nodes() - firstNodes;
    }
}

/// The shop opened and left, a pack's sheet opened and cancelled, and the store popup opened and closed, over and over.
void HeapOverShopVisits(benchmark::State& state) {
    HeapOverCycles(state, 1, [](Drive::Driver& driver) {
        Drive::RunScript(driver,
                         "tap ShopTab\nwait 0.6\ntap Jewels1/Buy\nuntil StoreSheet/Sheet/Cancel\nwait 0.4\n"
                         "tap StoreSheet/Sheet/Cancel\nwait 0.4\ntap HomeTab\nwait 0.6");
    });
}

/// A sample ad watched for the wheel, the wheel opened and put away by the back key before a spin, over and over.
void HeapOverWheelAds(benchmark::State& state) {
    HeapOverCycles(state, 3.5f, [](Drive::Driver& driver) {
        Drive::RunScript(driver,
                         "tap WheelOffer/Get\nuntil AdPlayer/Screen/Close\ntap AdPlayer/Screen/Close\n"
                         "until LuckyWheel/Popup/Panel/Spin\nwait 0.4\nback\nwait 2.2");
    });
}

/// A hat tried on and off, an outfit tried on, and the wardrobe left and opened again, over and over.
void HeapOverTryOns(benchmark::State& state) {
    const auto tile = [](const std::string& name) -> WareDisplay& {
        return *Drive::NodeAt("Wardrobe/Shelf/Viewport/Content/" + name).Find<WareDisplay>();
    };
    HeapOverCycles(state, 1, [&tile](Drive::Driver& driver) {
        Drive::RunScript(driver, "tap CustomizeTab\nwait 0.8");
        tile("cap").OnTapPreview();
        Drive::RunScript(driver, "wait 0.1");
        tile("cap").OnTapPreview();
        tile("crown").OnTapPreview();
        Drive::RunScript(driver, "tap Types/Outfits\nwait 0.5");
        tile("sailor").OnTapPreview();
        Drive::RunScript(driver, "wait 0.1\ntap Types/Hats\nwait 0.5\ntap HomeTab\nwait 0.6");
    });
}

}  // namespace

BENCHMARK(HeapOverWheelAds)->Name("Memory/Wheel")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HeapOverTryOns)->Name("Memory/TryOn")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HeapOverShopVisits)->Name("Memory/Shop")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HeapOverGames)->Name("Memory/Games")->Iterations(1)->Unit(benchmark::kSecond);
