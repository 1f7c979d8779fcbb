/*
 * Drives a run through its frames: time advances first, then a pending scene load, then input,
 * fixed steps, frame hooks, routines and drawing. `Step` owns this order, and the systems are
 * called once for each phase in the order in which they were registered. `KeepForRun` collects the
 * shared instances as they appear, and the destructor lets go of them in reverse.
 */
#include "engine/Runtime.h"

#include <algorithm>

#include "engine/Importers.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

/// The progress of a load whose scene is built, and waits a frame to replace the present one.
constexpr float kBuiltProgress = 0.9f;
/// Keeps rounding in the frame times from putting a fixed step off to the next frame.
constexpr double kStepTolerance = 1e-6;

Runtime* current = nullptr;

}  // namespace

// The caller holds the same status, and sees its progress there. `built` has no root until the
// first stage is done.
struct Runtime::PendingLoad {
    std::shared_ptr<SceneLoad> status;
    ContentLibrary::BuiltScene built;
};

void Detail::KeepForRun(std::shared_ptr<void> instance, System* system, void (*forget)()) {
    Runtime& runtime = Runtime::Current();
    runtime.kept.push_back({std::move(instance), forget});
    if (system != nullptr) {
        runtime.systems.push_back(system);
    }
}

Runtime& Runtime::Current() {
    if (current == nullptr) {
        throw std::logic_error("No runtime exists");
    }
    return *current;
}

Runtime::Runtime(std::string assetFolder, std::uint64_t seed) {
    if (current != nullptr) {
        throw std::logic_error("A runtime exists already");
    }
    // Set before anything is provided, because `KeepForRun` finds the runtime through it.
    current = this;
    MainThread::Reset();
    Random::Seed(seed);
    AddImporters(Provide<ContentLibrary>(std::make_shared<ContentLibrary>(std::move(assetFolder))));
}

Runtime::~Runtime() {
    pendingLoad.reset();
    Shared<Scene>().Clear();
    // Routines that wait for the end of the frame get their turn before the destroyed objects are
    // freed, as in `Step`.
    Shared<RoutineScheduler>().Resume(RoutineScheduler::Moment::EndOfFrame);
    Shared<Scene>().FreeDestroyed();
    while (!kept.empty()) {
        const Kept last = std::move(kept.back());
        // Taken off the list before it is forgotten, so that an instance added meanwhile is
        // released by this loop too.
        kept.pop_back();
        last.forget();
    }
    MainThread::Reset();
    current = nullptr;
}

void Runtime::Step(float seconds) {
    auto& clock = Shared<Clock>();
    auto& scene = Shared<Scene>();
    auto& routines = Shared<RoutineScheduler>();

    ++clock.frame;
    clock.realDelta = std::max(seconds, 0.0f);
    // A frame of 0.5 seconds at scale 2 has a real delta of 0.5, an unscaled one of 1/3 and a
    // scaled one of 2/3.
    clock.unscaledDelta = std::min(clock.realDelta, kLongestFrame);
    clock.delta = clock.unscaledDelta * clock.scale;
    clock.unscaledNow += clock.unscaledDelta;
    clock.now += clock.delta;

    AdvanceLoad();
    scene.StartNewcomers();
    // Only the latest wish counts: focus lost and regained between two frames is not announced.
    if (std::exchange(hasFocus, wantsFocus) != wantsFocus) {
        scene.AnnounceFocus(hasFocus);
    }
    RunSystems(Phase::Input);
    RunFixedSteps();
    scene.RunFrameHooks();
    routines.Resume(RoutineScheduler::Moment::Frame);
    RunSystems(Phase::Clips);
    scene.RunLateFrameHooks();
    // What the hooks and routines of this frame created starts before it is laid out and drawn.
    scene.StartNewcomers();
    scene.DestroyDue();
    RunSystems(Phase::Layout);
    RunSystems(Phase::Effects);
    RunSystems(Phase::Draw);
    routines.Resume(RoutineScheduler::Moment::EndOfFrame);
    scene.FreeDestroyed();
}

void Runtime::RunFixedSteps() {
    auto& clock = Shared<Clock>();
    clock.inFixedStep = true;
    // Time short of a whole step carries over. With a step of 0.02 and 0.05 to catch up, two steps
    // run and 0.01 stays for later.
    while (clock.fixedNow + Time::kFixedStep <= clock.now + kStepTolerance) {
        clock.fixedNow += Time::kFixedStep;
        MainThread::RunPosted();
        Shared<Scene>().RunFixedStepHooks();
        Shared<RoutineScheduler>().Resume(RoutineScheduler::Moment::FixedStep);
    }
    clock.inFixedStep = false;
}

void Runtime::RunSystems(Phase phase) {
    // By index, because a system may be the first to use another.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        Guarded([&] { systems[i]->Run(phase); });
    }
}

// The status of a load that this replaces stays as it was and never becomes done.
std::shared_ptr<const SceneLoad> Runtime::LoadScene(int index) {
    pendingLoad = std::make_unique<PendingLoad>();
    pendingLoad->status = std::make_shared<SceneLoad>(SceneLoad{.index = index});
    return pendingLoad->status;
}

void Runtime::AdvanceLoad() {
    if (!pendingLoad) {
        return;
    }
    // Taken out first, so a load that throws, as for an index out of range, is not tried again
    // next frame. It also lets a load requested during `Replace` stand.
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad);
    if (!load->built.root) {
        load->built = Content().BuildScene(Content().SceneNames().at(static_cast<std::size_t>(load->status->index)));
        load->status->progress = kBuiltProgress;
        pendingLoad = std::move(load);
    } else {
        Shared<Scene>().Replace(std::move(load->built.root), load->built.createFirst);
        load->status->progress = 1;
        load->status->isDone = true;
    }
}

void Runtime::LoadSceneNow(const std::string& name) {
    ContentLibrary::BuiltScene built = Content().BuildScene(name);
    Shared<Scene>().Replace(std::move(built.root), built.createFirst);
}

void Runtime::AnnounceQuit() {
    Shared<Scene>().AnnounceQuit();
}

}  // namespace Engine
