#pragma once

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"

/// The base of every test that needs a running engine: an empty scene, the game's real content, and frames of exactly
/// one fixed step. The test fails if an exception is logged that it has not taken.
class EngineTest : public testing::Test {
public:
    ~EngineTest() override;

protected:
    EngineTest();

    /// Puts the node that this YAML describes into the scene.
    Engine::Node& Spawn(const std::string& yaml);
    /// Replaces the scene by the one that this YAML describes.
    void LoadScene(const std::string& yaml);

    /// The scene's one node whose path ends like this, and a component on it.
    static Engine::Node& NodeAt(std::string_view pathEnd);
    template <class T>
    static T& At(std::string_view pathEnd) {
        return *NodeAt(pathEnd).Find<T>();
    }

    void RunFrames(int count = 1);
    void RunSeconds(float seconds);

    /// The lines of this level that were logged since it was last taken.
    std::vector<std::string> TakeLog(Engine::Log::Level level);

private:
    std::vector<std::pair<Engine::Log::Level, std::string>> logged;
    Engine::Log::Subscription subscription;
    int definedCount = 0;

protected:
    Engine::Runtime runtime;
};

/// Expects two points to lie within `tolerance` of each other, and says where the first one is.
inline void ExpectNear(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_LT(Distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}
