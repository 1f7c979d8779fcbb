/*
 * Times one scroll step plus one fixed runtime step of a long vertical list whose rows are bound
 * through an override. The scene is built and scrolled for a warm-up first, so that the timed loop
 * finds a list already in motion. The counters then tell how many row nodes stood after the
 * warm-up and how many the timed frames added.
 */
#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/widgets/ScrollView.h"
#include "ui/lists/LayoutRecycler.h"

using namespace Engine;

namespace {

constexpr int kRows = 10'000;
constexpr int kListWarmUpFrames = 200;
/// Of the whole way, each frame: about a third of a row.
constexpr float kScrollStep = 0.3f / kRows;

class NumberList : public Tamsel::LayoutRecycler<int> {
public:
    NumberList() {
        Node& row = Node::Create("Row");
        row.Add<RichText>();
        elementTemplate = row.Add<Rect>();
        elementTemplate->SetSize({1000, 120});
        axis = Tamsel::LayoutUtility::Axis::Vertical;
        elements.resize(kRows);
    }

private:
    void OnBindElement(int index, const int& /*element*/, Node& row) override {
        row.Find<RichText>()->SetText(std::to_string(index));
    }
};

/// Frames of a long list that keeps scrolling, without the drawing.
void RecycledList(benchmark::State& state) {
    Runtime runtime(InstalledFolder() + "/assets");
    Node& list = Node::Create("List");
    list.Add<Rect>().SetSize({1080, 1920});
    Node& content = Node::Create("Content", list);
    auto& view = list.Add<ScrollView>();
    view.content = content.Add<Rect>();
    list.Add<NumberList>();

    float position = 1;
    const auto scroll = [&] {
        // The jump back to 1 keeps the position above zero. A step is 0.00003, so the 200 warm-up
        // and 5000 timed frames go down only to about 0.844 and never reach it.
        position = position > kScrollStep ? position - kScrollStep : 1;
        view.SetVerticalPosition(position);
        runtime.Step(Time::kFixedStep);
    };
    for (int i = 0; i < kListWarmUpFrames; ++i) {
        scroll();
    }
    const int warmRows = content.ChildCount();
    for ([[maybe_unused]] auto iteration : state) {
        scroll();
    }
    state.counters["rows"] = warmRows;
    state.counters["newRows"] = content.ChildCount() - warmRows;
}

}  // namespace

BENCHMARK(RecycledList)->Iterations(5000)->Unit(benchmark::kMicrosecond);
