#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "drive/Script.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/storage/Preferences.h"
#include "support/GameTest.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace Engine;

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The files of a folder and what they hold, but the lock and the log, which every run touches.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "lock" && !name.starts_with("ulvaro.log")) {
            contents[name] = Read(entry.path());
        }
    }
    return contents;
}

TEST(Recording, RecordingAndReplayingNeverWriteTheTestersOwnSaves) {
    const TemporaryFolder own;
    const std::string name = Format("Kept Apart {}", getpid());
    std::string written;
    {
        // The tester's own game, with some progress.
        Drive::Driver driver({.dataFolder = own.Path()});
        Drive::RunScript(driver, "give coin 1234\nwait 1");
    }
    const auto before = Contents(own.Path());
    ASSERT_FALSE(before.empty());
    {
        Drive::Driver driver({.dataFolder = own.Path(), .buildConfiguration = "QA", .record = name});
        Drive::RunScript(driver, "wait 1\ntap InventoryTab\nwait 1\ngive coin 5\nwait 1");
        written = Content().Folder() + "/data/tests/" + Format("KeptApart{}", getpid()) + ".yaml";
    }
    EXPECT_TRUE(Contents(own.Path()) == before) << "the recording wrote the tester's folder";
    const std::string recorded = Read(written);
    std::filesystem::remove(written);
    ASSERT_NE(recorded.find("InventoryTab-Button"), std::string::npos);

    // Played where the runner was told to keep its saves: they stay as they were too.
    const std::string file = own.Path() + "/../" + std::filesystem::path(own.Path()).filename().string() + ".yaml";
    std::ofstream(file) << recorded;
    {
        Drive::Driver driver({.dataFolder = own.Path()});
        Drive::RunScript(driver, "replay " + file + "\nwait 1\nexpect Pages/Inventory\ngive coin 7\nwait 1");
    }
    std::filesystem::remove(file);
    // The runner's own start may touch the folder, but what the replay gave stays out of it.
    Drive::Driver again({.dataFolder = own.Path()});
    Drive::RunScript(again, "balance coin 1334");
}

}  // namespace
