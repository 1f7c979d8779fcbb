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

/// How often the button of that name is pressed in a written sequence.
std::size_t Presses(const std::string& sequence, const std::string& button) {
    const std::string press = "serializedString: \"" + button + "\"";
    std::size_t count = 0;
    for (std::size_t at = sequence.find(press); at != std::string::npos; at = sequence.find(press, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Recording, ARecordedGameDrawsAsItsReplayDoes) {
    // The sixth level lays out its stones at random, from the seed that the recording draws. The recorder's own
    // watching of the taps between the seed and the game must not move the draws, or the replay finds another board.
    const TemporaryFolder folder;
    const std::string file = folder.Path() + "/drawn.yaml";
    Drive::Driver driver;
    Drive::RunScript(driver, R"(level 6
record "Drawn Alike"
wait 1
tap Level6
wait 1
tap Play
wait 4
confirm-value Human/Row/Pit0/Count RichText.text
confirm-value Human/Row/Pit3/Count RichText.text
confirm-value Opponent/Row/Pit1/Count RichText.text
confirm-value Opponent/Row/Pit4/Count RichText.text
stop-recording )" + file + "\nreplay " +
                                 file);
}

TEST(Recording, AHeldPowerupIsNotRecordedButATappedOneIs) {
    // Held without one in the inventory, the entry shows no preview, and the release lands on it: a click that the
    // hold swallowed, which a replay would have turned into a use.
    const TemporaryFolder folder;
    const std::string file = folder.Path() + "/held.yaml";
    Drive::Driver driver;
    Drive::RunScript(driver, R"(record "Held"
duel 3 0 2 7 1 4 10 1 2 0 4 5 6 10 mine powerups/bomb
hold Entry0 1
wait 1
expect-not "Bomb"
powerup 0 0
stop-recording )" + file);
    const std::string recorded = Read(file);
    EXPECT_EQ(Presses(recorded, "Entry0"), 1U) << "the hold was recorded as a tap";
    EXPECT_EQ(Presses(recorded, "Pit0"), 1U);
}

}  // namespace
