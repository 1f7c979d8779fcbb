#include <gmock/gmock.h>

#include <filesystem>

#include "engine/base/Shared.h"
#include "engine/storage/Preferences.h"
#include "support/GameTest.h"

namespace {

using SavesAtRest = GameTest;

TEST_F(SavesAtRest, AMapWaitingForATicketWritesNothing) {
    Play(R"(level 3
tap Level3
wait 1
tap "Play"
until Board/Goal
wait 3
call Duel GameMode.QuitGame
until Loss/Rematch
home
until "9:45"
wait 1)");
    const auto& store = Engine::Shared<Engine::Preferences>();
    std::string saved = store.Get("2").value();
    int writes = 0;
    for (int frame = 0; frame < 500; ++frame) {
        RunFrames();
        writes += std::exchange(saved, store.Get("2").value()) != saved ? 1 : 0;
    }
    EXPECT_EQ(writes, 0);

    // The save of a minute ago still brings the countdown back to where it would be, as if killed now.
    const std::string file = GetOptions().dataFolder + "/save.db";
    for (const char* part : {"", "-wal"}) {
        std::filesystem::copy_file(file + part, file + part + ".kept");
    }
    Stop();
    for (const char* part : {"", "-wal"}) {
        std::filesystem::rename(file + part + ".kept", file + part);
    }
    Restart(100);
    // The save keeps the clock in whole seconds, so the countdown may come back up to a second long, depending on when
    // in its second the save was written.
    const std::string shown = Play("get Tickets/Timer/Counting/Time RichText.text");
    EXPECT_THAT(shown, testing::AnyOf("7:53\n", "7:54\n"));
}

}  // namespace
