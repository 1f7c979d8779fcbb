#pragma once

#include "engine/graphics/Sprite.h"
#include "qa/zekko/TestSequence.h"

namespace Zekko::AutomatedTesting {

class ZekkoResources : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ZekkoResources>& type);

    /// Drawn over a replayed tap.
    Engine::Ref<Engine::Sprite> tapTexture;
};

/// What the host asks of the next game scene, before it loads: a sequence to record, or one to play.
struct TestRun {
    Engine::Ref<TestSequence> record;
    Engine::Ref<TestSequence> replay;
};

/// Records a sequence when asked to at the start, shows that it does, and shows a test's progress and its taps.
class AutomatedTestManager : public Engine::Component, public Engine::Gui::Hook {
public:
    static void Describe(Engine::TypeBuilder<AutomatedTestManager>& type);

    static Engine::Ref<AutomatedTestManager> Instance();

    void RegisterRunningTest(const std::string& testName);
    /// The same, for a sequence that no collection holds.
    void RegisterRunningTest(Engine::Ref<TestSequence> sequence);
    void AddGUIDrawer(std::shared_ptr<GUIDrawer> drawer);

    void OnGui(Engine::Gui& gui) override;
    /// From 0 to 1.
    float Progress() const;

    Engine::Ref<TestSequence> recordOnStart;
    Engine::Ref<TestSequenceCollection> tests;
    Engine::Ref<ZekkoResources> zekkoResources;
    std::vector<std::shared_ptr<GUIDrawer>> gUIDrawers;
    std::optional<std::string> activeTestName;
    Engine::Ref<TestSequence> activeTestSequence;
    float activeTestTime = 0;
    float testStartTime = 0;
    bool recording = false;
    /// What it records, for the banner's confirm.
    Engine::Ref<TestSequence> recordingSequence;

private:
    void WhenStarted() override;
    void DrawBanner(Engine::Gui& gui);
    void DrawProgress(Engine::Gui& gui) const;
    Engine::Routine Forget(std::shared_ptr<GUIDrawer> drawer);
};

}  // namespace Zekko::AutomatedTesting
