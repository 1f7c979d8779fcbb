#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"

namespace Engine {

class ContentLibrary;

/// How far a scene load has come.
struct SceneLoad {
    int index = 0;
    float progress = 0;
    bool isDone = false;
};

/// Teaches the content library of every run to read more kinds of file. A part of the engine declares one at namespace
/// scope, so that the library reads its files wherever that part is linked, and the core alone reads only YAML.
class ImporterSetup {
public:
    explicit ImporterSetup(void (*add)(ContentLibrary& content));
};

/// One run of the engine: it owns everything `Shared` or provided, and steps it all a frame at a time. It has no window
/// and reads no clock, so the game, the scenario runner and the tests drive it alike. Only one exists at a time.
class Runtime {
public:
    /// A longer frame counts as this long, so time spent suspended is not replayed as steps.
    static constexpr float kLongestFrame = 1.0f / 3;

    static Runtime& Current();

    explicit Runtime(std::string assetFolder, std::uint64_t seed = 0);
    /// Destroys the scene, with its hooks, and then what was shared, newest first. It announces no quit.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Runs one frame that stands for this much real time. Throws only when a scene fails to load.
    void Step(float seconds);

    /// Loads a scene over the next frames, in place of any load still under way.
    std::shared_ptr<const SceneLoad> LoadScene(int index);
    /// Loads one by name before returning. For hosts and tests: it must not be called during a frame.
    void LoadSceneNow(const std::string& name);

    /// The scene hears of a change at the start of the next frame.
    void SetFocus(bool focused) { wantsFocus = focused; }

    /// Asks the host to end the run, which it does by calling `AnnounceQuit` and destroying the runtime.
    void RequestQuit() { isQuitRequested = true; }
    bool IsQuitRequested() const { return isQuitRequested; }
    void AnnounceQuit();

private:
    friend void Detail::KeepForRun(std::shared_ptr<void>, System*, void (*)());

    struct Kept {
        std::shared_ptr<void> instance;
        void (*forget)();
    };

    struct PendingLoad;

    void AdvanceLoad();
    void RunFixedSteps();
    void RunSystems(Phase phase);

    std::vector<Kept> kept;
    std::vector<System*> systems;
    std::unique_ptr<PendingLoad> pendingLoad;
    bool hasFocus = true;
    bool wantsFocus = true;
    bool isQuitRequested = false;
};

}  // namespace Engine
