/*
 * Loads all content and expects no error in the log.
 */
#include "support/EngineTest.h"

using AllContent = EngineTest;

TEST_F(AllContent, LoadsWithoutAnError) {
    Engine::Content().LoadEverything();

    EXPECT_EQ(TakeLog(Engine::Log::Level::Error), std::vector<std::string>());
}
