/*
 * Times a whole plan search on fixed boards, with the sow action alone and with three powerups
 * beside it, and sets a bare recursive enumeration on plain arrays next to them as a floor. The
 * benchmark's argument picks the board. `Search` builds the root board and the rules once, then
 * restarts one search each round and drives it slice by slice until it has no more to do.
 */
#include <benchmark/benchmark.h>

#include "match/ai/MindSearch.h"
#include "rules/MindPowerup.h"
#include "rules/MindSow.h"

namespace {

/// The mover's pits and store, then the other side's.
using Counts = std::array<std::int16_t, 14>;

/// Positions with ever longer chains of free turns.
constexpr std::array<Counts, 2> kPositions{
    {{0, 0, 4, 3, 2, 1, 0, 4, 4, 4, 4, 4, 4, 0}, {6, 5, 4, 3, 2, 1, 0, 4, 4, 4, 4, 4, 4, 0}}};

// Takes the actions by value, since it puts its own sow in front of them. They are plain pointers:
// the caller's models and the local rules must live until the last round ends.
void Search(benchmark::State& state, std::vector<const MindAction*> actions) {
    const MindFreeTurnRule freeTurn;
    const MindCaptureRule capture;
    MindSow sow;
    sow.AddRule(&freeTurn);
    sow.AddRule(&capture);
    actions.insert(actions.begin(), &sow);
    MindBoard root;
    root.mindPlayers[1].reverse = true;
    for (int i = 0; i < MindBoard::kSides * MindPlayer::kSlots; ++i) {
        root.SetBalls(MindBoard::GetSlotIndexAfter({}, i), kPositions.at(state.range(0))[i]);
    }

    MindSearch search;
    double slices = 0;
    for ([[maybe_unused]] auto round : state) {
        search.Start(root, actions);
        // The count rises before the first call and after each one that returns true, so the call
        // that returns false is counted too: true, true, false makes three slices.
        for (++slices; search.Continue(actions); ++slices) {
        }
        benchmark::DoNotOptimize(search.SortedPlans());
    }
    state.counters["plans"] = search.PlanCount();
    // A rate is slices per second; inverted, it reads as the mean seconds that one slice takes.
    state.counters["slice"] = {slices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert};
}

void SearchGame(benchmark::State& state) {
    Search(state, {});
}

/// They cost nothing, so every plan may use all three.
void SearchWithPowerups(benchmark::State& state) {
    const std::array models{MindPowerup::Make(PowerupKind::Swap, 0), MindPowerup::Make(PowerupKind::Bomb, 0),
                            MindPowerup::Make(PowerupKind::Incinerate, 0)};
    Search(state, {models[0].get(), models[1].get(), models[2].get()});
}

/// The same plans with nothing around them: no steps kept, no rules to ask, no sorting.
void Enumerate(const Counts& board, std::vector<Counts>& plans) {
    constexpr int kStore = 6;
    constexpr int kLastPit = 12;
    const std::size_t before = plans.size();
    for (int pit = 0; pit < kStore; ++pit) {
        if (board[pit] == 0) {
            continue;
        }
        Counts next = board;
        int last = pit;
        for (int stones = std::exchange(next[pit], 0); stones > 0; --stones) {
            // Index 13, the other side's store, is skipped: after pit 12 the next stone goes to
            // pit 0.
            last = last == kLastPit ? 0 : last + 1;
            ++next[last];
        }
        // A count of 1 in the last pit means that it was empty before this stone. The pit opposite
        // is 12 minus its index, so a sow that ends in pit 2 takes from pit 10.
        if (last < kStore && next[last] == 1 && next[kLastPit - last] > 0) {
            next[kStore] = static_cast<std::int16_t>(next[kStore] + std::exchange(next[last], 0) +
                                                     std::exchange(next[kLastPit - last], 0));
        }
        // A sow that ends in the store earns another turn, so its board is no plan yet. In the
        // second position pit 0 holds 6, pit 1 holds 5 and so on, so every first sow ends there.
        // Each such turn adds a stone to the store, which bounds the recursion.
        last == kStore ? Enumerate(next, plans) : plans.push_back(next);
    }
    // Nothing was added only when all six of the mover's pits are empty; the board as it stands is
    // then the plan.
    if (plans.size() == before) {
        plans.push_back(board);
    }
}

void SearchBareArrays(benchmark::State& state) {
    std::vector<Counts> plans;
    for ([[maybe_unused]] auto round : state) {
        // Clearing keeps the vector's capacity, so later rounds do not pay again for its growth.
        plans.clear();
        Enumerate(kPositions.at(state.range(0)), plans);
        benchmark::DoNotOptimize(plans.data());
    }
    state.counters["plans"] = static_cast<double>(plans.size());
}

BENCHMARK(SearchGame)->Name("Search/Game")->DenseRange(0, kPositions.size() - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchWithPowerups)
    ->Name("Search/ThreePowerups")
    ->DenseRange(0, kPositions.size() - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchBareArrays)
    ->Name("Search/BareArrays")
    ->DenseRange(0, kPositions.size() - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
