/*
 * Checks the files to which analytics calls are written, one file of lines for each service.
 * Record hands a line over and a background task writes it, so the tests call WaitForTasks before
 * they read a file. They cover the order of the lines, the limit on a file's size, the install id
 * that is kept in the folder, and a folder that cannot be made.
 */
#include <filesystem>
#include <fstream>

#include "engine/base/Task.h"
#include "platform/AnalyticsFiles.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

namespace {

using Engine::AnalyticsSdk;

// A file that cannot be opened gives no lines, so callers check the count before they index into
// the result.
std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsFilesTest : public EngineTest {
protected:
    TemporaryFolder folder;
};

TEST_F(AnalyticsFilesTest, EachServiceHasItsFileOfLinesInTheOrderCalled) {
    Platform::AnalyticsFiles files(folder.Path() + "/analytics");
    for (int i = 0; i < 100; ++i) {
        files.Record(AnalyticsSdk::Statistics, "event", "Spend", Engine::JsonValue::MakeObject({{"n", i}}));
    }
    files.Record(AnalyticsSdk::Social, "activate", "", Engine::JsonValue::MakeObject());
    Engine::WaitForTasks();
    const auto stats = LinesOf(files.PathOf(AnalyticsSdk::Statistics));
    ASSERT_EQ(stats.size(), 100U);
    // The two closing braces show that the parameters come last in the line's object.
    EXPECT_NE(stats[0].find(R"("call":"event","name":"Spend","params":{"n":0}})"), std::string::npos) << stats[0];
    EXPECT_NE(stats[99].find(R"("params":{"n":99})"), std::string::npos);
    const auto social = LinesOf(files.PathOf(AnalyticsSdk::Social));
    ASSERT_EQ(social.size(), 1U);
    // A call without an event name has no name.
    EXPECT_EQ(social[0].find("\"name\""), std::string::npos);
}

TEST_F(AnalyticsFilesTest, LinesHandedOverWhileTheWorkerWritesArriveAllAndInOrder) {
    // The limit of 64 MiB keeps all 40,000 lines in one file. With a small one, older lines would
    // be moved aside and the count below would fail.
    Platform::AnalyticsFiles files(folder.Path() + "/analytics", std::size_t{64} << 20);
    constexpr int kLines = 20'000;
    // The second round refills the lines that the first gave back, far more than are kept for it.
    for (int round = 0; round < 2; ++round) {
        // There is no wait inside this loop, so lines keep coming while the worker writes.
        for (int i = round * kLines; i < (round + 1) * kLines; ++i) {
            files.Record(AnalyticsSdk::EventSdk, "event", "n", Engine::JsonValue::MakeObject({{"n", i}}));
        }
        Engine::WaitForTasks();
    }
    const auto lines = LinesOf(files.PathOf(AnalyticsSdk::EventSdk));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * kLines));
    // Looks at every 997th line to keep the test quick. The closing brace in the text keeps 1 from
    // matching 10.
    for (int i = 0; i < 2 * kLines; i += 997) {
        EXPECT_NE(lines[static_cast<std::size_t>(i)].find(R"({"n":)" + std::to_string(i) + "}"), std::string::npos);
    }
}

TEST_F(AnalyticsFilesTest, AFilePastItsLimitIsMovedAsideToOneCopy) {
    Platform::AnalyticsFiles files(folder.Path() + "/analytics", 1000);
    const std::string path = files.PathOf(AnalyticsSdk::Database);
    for (int i = 0; i < 200; ++i) {
        files.Record(AnalyticsSdk::Database, "event", "spend", Engine::JsonValue::MakeObject({{"n", i}}));
        // Waiting after each line makes each a write of its own, so the file is measured again for
        // every line.
        Engine::WaitForTasks();
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // The 100 bytes above the limit leave room for the one line that carries the file past it.
    EXPECT_LE(std::filesystem::file_size(path), 1100U);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1100U);
    // The newest line is in the file itself.
    EXPECT_NE(LinesOf(path).back().find(R"({"n":199})"), std::string::npos);
}

// Without a wait in the loop the lines may reach the worker together, as more than one file can
// hold. The batch must then be split between lines, not written whole.
TEST_F(AnalyticsFilesTest, OneLongBatchIsCutAtItsLines) {
    Platform::AnalyticsFiles files(folder.Path() + "/analytics", 1000);
    const std::string path = files.PathOf(AnalyticsSdk::Database);
    for (int i = 0; i < 25; ++i) {
        files.Record(AnalyticsSdk::Database, "event", "spend", Engine::JsonValue::MakeObject({{"n", i}}));
    }
    Engine::WaitForTasks();
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000U);
    const auto lines = LinesOf(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"({"n":24})"), std::string::npos);
    // Fewer than 25 is allowed, since a second move replaces the older copy and its lines are
    // gone.
    EXPECT_EQ(LinesOf(path + ".1").size() + lines.size() <= 25U, true);
}

TEST_F(AnalyticsFilesTest, TheInstallIdIsKeptAcrossStarts) {
    const std::string id = Platform::AnalyticsFiles(folder.Path() + "/analytics").InstallId();
    EXPECT_EQ(id.size(), 32U);
    // A new object on the same folder must find the id that the first one left there; nothing is
    // shared between the two in memory.
    EXPECT_EQ(Platform::AnalyticsFiles(folder.Path() + "/analytics").InstallId(), id);
}

TEST_F(AnalyticsFilesTest, AnUnwritableFolderDropsTheLinesWithOneWarning) {
    // A plain file in the place of the parent folder makes creation fail for every user, whereas
    // missing write permission would not stop root.
    std::ofstream(folder.Path() + "/blocked") << "a file where the folder should be";
    Platform::AnalyticsFiles files(folder.Path() + "/blocked/analytics");
    int warnings = 0;
    const Engine::Log::Subscription subscription([&warnings](Engine::Log::Level level, std::string_view) {
        warnings += level == Engine::Log::Level::Warning ? 1 : 0;
    });
    for (int i = 0; i < 3; ++i) {
        files.Record(AnalyticsSdk::Statistics, "event", "Spend", Engine::JsonValue::MakeObject());
        // Each line is written by itself, so the write fails three times, and the single warning
        // is not just the result of one batch.
        Engine::WaitForTasks();
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
