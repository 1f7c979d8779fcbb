// Random recorded test sequences: each loads to an error in words, or plays its steps without a crash.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "qa/zekko/AutomatedTestManager.h"

using Zekko::AutomatedTesting::TestSequence;

namespace {

Engine::Runtime* runtime = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Built on this one call and kept until the process exits, so the pointer stays valid for
    // every input.
    static Engine::Runtime made(Engine::InstalledFolder() + "/assets");
    runtime = &made;
    Engine::Content().Define("fuzz/qa", "{name: QA, SceneObjectTracker: {}, AutomatedTestManager: {}}");
    // The QA node is adopted once, not for each input, so state that one sequence leaves behind
    // can carry over to the next.
    Engine::Shared<Engine::Scene>().Root().Adopt(Engine::Content().BuildScene("fuzz/qa").root);
    runtime->Step(Engine::Time::kFixedStep);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int count = 0;
    // A new name for each input, tests/fuzz/1, then tests/fuzz/2, keeps it apart from content
    // defined earlier.
    const std::string name = Engine::Format("tests/fuzz/{}", ++count);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Engine::Content().Define(name, text);
        TestSequence& sequence = Engine::Content().Load<TestSequence>(name);
        // The result is dropped: the call is there to run the length calculation on random
        // portions.
        sequence.GetLength();
        for (const TestSequence::Portion& portion : sequence.GetPortions())
            portion.testPortion->Execute();
    } catch (const std::exception& refused) {
        // A refusal must say what is wrong.
        if (std::string_view(refused.what()).empty())
            std::abort();
    }
    // Runs after a refusal too, and outside the try, so an exception from the step ends the
    // fuzzing run.
    runtime->Step(Engine::Time::kFixedStep);
    return 0;
}
