#include <benchmark/benchmark.h>
#include <malloc.h>

#include "drive/Table.h"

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

}  // namespace

BENCHMARK(HeapOverGames)->Name("Memory/Games")->Iterations(1)->Unit(benchmark::kSecond);
