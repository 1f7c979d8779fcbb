/*
 * Runs scenes for tests one fixed step at a time and records each line logged meanwhile. YAML is
 * first defined as content under a fresh name and then built, so both ways of filling a scene go
 * through the content library. The log subscription is built before the runtime, so lines logged
 * while the runtime starts are recorded too.
 */
#include "support/EngineTest.h"

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Time.h"

using namespace Engine;

EngineTest::EngineTest()
    : subscription([this](Log::Level level, std::string_view line) { logged.emplace_back(level, line); }),
      runtime(InstalledFolder() + "/assets") {}

EngineTest::~EngineTest() {
    // Cleared before the check, so that exceptions logged while nodes are torn down also fail the
    // test.
    Shared<Scene>().Clear();
    for (const std::string& line : TakeLog(Log::Level::Exception)) {
        ADD_FAILURE() << "An exception was logged: " << line;
    }
}

Node& EngineTest::Spawn(const std::string& yaml) {
    const std::string name = Format("test/{}", ++definedCount);
    Content().Define(name, yaml);
    return Shared<Scene>().Root().Adopt(Content().BuildScene(name).root);
}

void EngineTest::LoadScene(const std::string& yaml) {
    const std::string name = Format("test/{}", ++definedCount);
    Content().Define(name, yaml);
    runtime.LoadSceneNow(name);
}

Node& EngineTest::NodeAt(std::string_view pathEnd) {
    const std::vector<Ref<Node>> found = Shared<Scene>().Root().FindAllByPathEnd(pathEnd);
    if (found.size() != 1) {
        throw std::invalid_argument(Format("'{}' fits {} nodes, not one", pathEnd, found.size()));
    }
    return *found.front();
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        runtime.Step(Time::kFixedStep);
    }
}

void EngineTest::RunSeconds(float seconds) {
    // Rounds to the nearest frame, since a quotient just below a whole number would otherwise lose
    // one.
    RunFrames(RoundToInt(seconds / Time::kFixedStep));
}

std::vector<std::string> EngineTest::TakeLog(Log::Level level) {
    std::vector<std::string> taken;
    std::erase_if(logged, [&](const auto& entry) {
        if (entry.first == level) {
            taken.push_back(entry.second);
        }
        return entry.first == level;
    });
    return taken;
}
