/*
 * Checks the text rules for one log line as pure calls, then drives the process-wide log through a
 * small rotating file and inspects what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestServer.h"
#include "server/Logging.h"

namespace fs = std::filesystem;

TEST(Logging, CutsAndCleansFieldsFromOutsideAndStampsEachLineInUtc) {
    EXPECT_EQ(Server::LogField("/backend/v1/login"), "/backend/v1/login");
    // The limit of 8 bounds the text kept, not the result: the suffix comes on top and gives the
    // size before the cut.
    EXPECT_EQ(Server::LogField(std::string(10'240, 'x'), 8), "xxxxxxxx... (10240 bytes)");
    EXPECT_EQ(Server::LogField("a\nb\x01\xff"), "a?b??");
    // 86,400,123 ms is one day of 86,400,000 ms plus 123 ms, hence January 2nd; Level::Log is
    // written as "info".
    EXPECT_EQ(Server::LogLine(86'400'123, Engine::Log::Level::Log, "up"), "1970-01-02T00:00:00.123Z info: up");
    EXPECT_EQ(Server::LogLine(0, Engine::Log::Level::Warning, "w"), "1970-01-01T00:00:00.000Z warning: w");
}

TEST(Logging, ARotatingFileKeepsToItsSizeAndItsNumberOfOlderFiles) {
    const fs::path folder = fs::temp_directory_path() / ("ulvaro-log-" + NewDeviceId().substr(0, 12));
    fs::create_directories(folder);
    const fs::path file = folder / "server.log";
    {
        // The inner scope ends the output before the files are examined. At nearly 60 bytes a
        // line, 400 lines come to about 23 KB, well over the 12,288 bytes that three files may
        // hold, so the oldest must be dropped.
        const Server::LogOutput output({.file = file.string(), .maxBytes = 4096, .keep = 2});
        for (int i = 0; i < 400; ++i)
            Engine::Log::Info("line " + std::to_string(i) + " with a break\nin it");
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(folder / "server.log.1"));
    EXPECT_TRUE(fs::exists(folder / "server.log.2"));
    EXPECT_FALSE(fs::exists(folder / "server.log.3"));
    for (const fs::path& each : {file, folder / "server.log.1", folder / "server.log.2"})
        EXPECT_LE(fs::file_size(each), 4096U) << each;
    std::ifstream last(file);
    std::string line;
    std::string previous;
    // Kept apart because the read that fails at the end of the file can empty `line`.
    while (std::getline(last, line))
        previous = line;
    // The break within the message became a space, where LogField puts a question mark, so one
    // message stays one line.
    EXPECT_TRUE(previous.ends_with("info: line 399 with a break in it")) << previous;
    fs::remove_all(folder);
}
