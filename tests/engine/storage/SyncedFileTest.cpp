/*
 * Checks writing and syncing of files against the real file system, in a temporary folder made
 * before each test and removed after it. Success is judged by reading the bytes back, a refusal by
 * a false result, and a failure by a std::system_error with no file left behind.
 */
#include "engine/storage/SyncedFile.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SyncedFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "ulvaro-XXXXXX";
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(SyncedFile, WritesANewFileAndNeverOneThatIsThere) {
    const fs::path file = folder / "photo.png";
    // The explicit length of 11 keeps the NUL and the five bytes after it; a plain literal would
    // end at "first".
    ASSERT_TRUE(Engine::WriteNewFileSynced(file, std::string("first\0bytes", 11)));
    EXPECT_EQ(Read(file), std::string("first\0bytes", 11));

    EXPECT_FALSE(Engine::WriteNewFileSynced(file, "second"));
    EXPECT_EQ(Read(file), std::string("first\0bytes", 11));
    EXPECT_NO_THROW(Engine::SyncFolder(folder));
}

TEST_F(SyncedFile, AFailedWriteLeavesNoFile) {
    EXPECT_THROW(Engine::WriteNewFileSynced(folder / "missing" / "photo.png", "bytes"), std::system_error);
    EXPECT_THROW(Engine::SyncFolder(folder / "missing"), std::system_error);

    // A limit on the size of files stands in for a full disk.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{1000, usual.rlim_max};
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; once
    // ignored, the write fails with an error instead.
    const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const fs::path file = folder / "big.png";
    bool thrown = false;
    try {
        Engine::WriteNewFileSynced(file, std::string(5000, 'x'));
    } catch (const std::system_error&) {
        thrown = true;
    }
    // Restored before the checks, since both the limit and the handler belong to the whole
    // process.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usualHandler);

    EXPECT_TRUE(thrown);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
