#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "match/board/Aggregate.h"

using namespace Engine;

namespace {

/// A pit as the board has it: the shadows beside the stones that they follow.
constexpr std::string_view kPit = R"(
name: Pit
Rect: {size: [125, 230]}
children:
  - {name: Shadows, SlotShadowSet: {offset: 7}}
  - {name: Stones, Rect: {size: [106, 180]}, Aggregate: {inset: 27}})";

/// One stone that lands in a pit of `state.range(0)` stones, and leaves again: each is a change of what the pit holds.
void StoneInAFullPit(benchmark::State& state) {
    Runtime runtime(InstalledFolder() + "/assets");
    Content().Define("bench/pit", std::string(kPit));
    const Ref<Node> pit = Instantiate(Content().Load<Node>("bench/pit"));
    Node& stones = pit->FindBelow<Aggregate>()->GetNode();
    const Node& stone = Content().Load<Node>("templates/stones/stone");
    for (int i = 0; i < state.range(0); ++i) {
        Instantiate(stone, stones);
    }
    runtime.Step(Time::kFixedStep);
    Node& outside = Node::Create("Outside");
    Node& visitor = *Instantiate(stone, outside);
    for ([[maybe_unused]] auto change : state) {
        visitor.SetParent(stones);
        visitor.SetParent(outside);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(StoneInAFullPit)
    ->Name("Pit/StoneInAndOut")
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
