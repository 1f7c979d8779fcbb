/*
 * Checks that leaving the game with lives missing schedules a desktop notice and that coming back,
 * or starting again, withdraws it. Shell scripts in a temporary folder stand in for the desktop's
 * programs and append what they are given to files, which the tests read along with the game's own
 * notifications.json. Focus drives both directions and waits for the tasks to end, so the files
 * can be read right after it. Further tests run the game with programs that do not exist, and look
 * at how the environment decides which programs are used.
 */
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "economy/EconomicManager.h"
#include "economy/tickets/TicketManager.h"
#include "engine/base/Task.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/storage/JsonValue.h"
#include "foundation/configuration/ValueConfigurationItem.h"
#include "game/campaign/ChallengeManager.h"
#include "goods/wallet/Currency.h"
#include "online/device/NotificationManager.h"
#include "platform/DesktopNotifier.h"
#include "support/GameTest.h"
#include "support/TemporaryFolder.h"

namespace {

// A file that does not exist reads as empty text, which the tests use to see that a script never
// ran.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteProgram(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(path) << "#!/bin/sh\n" << text;
    chmod(path.c_str(), 0700);
}

/// Stand-ins for the service manager and the desktop's notifier. The scheduler runs its command after the delay that
/// it is given, in a process of its own that outlives the game, unless the canceller has stopped its unit by then. Each
/// such process leads a session of its own and writes its id down, and the stand-ins end those that still wait when the
/// test ends, as a session's end would.
struct DesktopStandIns {
    DesktopStandIns() {
        const std::string dir = folder.Path();
        // Ends each argument with a bar and each call with a line break, so arguments with spaces
        // in them stay apart.
        WriteProgram(dir + "/notify", "printf '%s|' \"$@\" >> " + dir + "/shown\necho >> " + dir + "/shown\n");
        WriteProgram(dir + "/stop", "printf '%s ' \"$@\" >> " + dir + "/stopped\n");
        // The loop takes the delay and the unit from their options, passes over other options and
        // stops at the first plain word, which begins the command. The process is put in the
        // background with its streams cut off, so the scheduler returns at once; its id, added to
        // waiting, is also the id of its process group.
        WriteProgram(dir + "/schedule",
                     "delay=0; unit=\n"
                     "while [ $# -gt 0 ]; do case \"$1\" in\n"
                     "  --on-active=*) delay=${1#--on-active=};; --unit=*) unit=${1#--unit=};;\n"
                     "  --*) ;; *) break;; esac; shift; done\n"
                     "echo \"$unit $delay\" >> " +
                         dir +
                         "/scheduled\n"
                         "setsid sh -c 'sleep \"$0\"; grep -q \"$1\" " +
                         dir +
                         "/stopped 2>/dev/null || exec \"$@\"' "
                         "\"$delay\" \"$@\" </dev/null >/dev/null 2>&1 &\n"
                         "echo $! >> " +
                         dir + "/waiting\n");
    }

    DesktopStandIns(const DesktopStandIns&) = delete;
    DesktopStandIns& operator=(const DesktopStandIns&) = delete;

    ~DesktopStandIns() {
        std::istringstream ids(Read("waiting"));
        // Ids are read until the text ends. The folder's path is part of each waiting process's
        // command line, which is how it is recognised; ids of 1 and below are passed over, as a
        // negated 1 would signal every process it may.
        for (pid_t id = 0; ids >> id;) {
            // Only a process that is still one of these stand-ins: an id that has ended may have been given again.
            if (id > 1 &&
                ReadAll("/proc/" + std::to_string(id) + "/cmdline").find(folder.Path()) != std::string::npos) {
                // The negative id reaches the whole group, the sleep as well as the shell that
                // waits for it.
                kill(-id, SIGTERM);
                kill(id, SIGTERM);
            }
        }
    }

    App::Options Options() const {
        App::Options options;
        options.notifier = {.scheduler = folder.Path() + "/schedule",
                            .canceller = folder.Path() + "/stop",
                            .notifier = folder.Path() + "/notify",
                            .icon = "ulvaro"};
        return options;
    }

    std::string Read(const std::string& name) const { return ReadAll(folder.Path() + "/" + name); }

    /// Waits, on the real clock, for a file to have something in it.
    std::string AwaitFile(const std::string& name) const {
        // 200 tries of 50 ms make about 10 s; after that the empty text fails the caller's
        // comparison.
        for (int tries = 0; tries < 200; ++tries) {
            if (std::string text = Read(name); !text.empty())
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // Members are destroyed after the destructor's body, so the folder is still there while the
    // ids are read.
    TemporaryFolder folder;
};

/// The stand-ins come first, so that the game starts with them.
class NotificationTest : protected DesktopStandIns, public GameTest {
protected:
    NotificationTest() : GameTest(Options()) {}

    /// Takes lives away, and sets how long one takes to come back.
    void MissLives(int missing, int secondsPerLife) {
        auto& values = Engine::Content().Load<Fodrel::ValueConfigurationItem>("data/configuration/values");
        for (auto& pair : values.valueConfigurationPairs) {
            if (pair.configurationId == "ticketEarnTime") {
                for (auto& configuration : pair.valueConfigurations)
                    configuration.value.intValue = secondsPerLife;
            }
        }
        TicketManager& tickets = *ChallengeManager::Instance()->ticketManager;
        EconomicManager::GameWallet().SpendCurrency(tickets.TicketCurrency().OfAmount(missing), false);
    }

    void Focus(bool hasFocus) {
        Engine::Shared<Engine::Scene>().AnnounceFocus(hasFocus);
        // The notice is scheduled and withdrawn in tasks; without this wait the files might not be
        // written yet.
        Engine::WaitForTasks();
    }

    Engine::JsonValue Schedule() {
        return Engine::JsonValue::Parse(ReadAll(GetOptions().dataFolder + "/notifications.json"));
    }
};

TEST_F(NotificationTest, LeavingWithLivesMissingSchedulesTheirReturnAndComingBackWithdrawsIt) {
    struct Case {
        int missing;
        int secondsPerLife;
        const char* delay;
    };
    // The delay is lives times seconds: 3 times 600 is 1800, and 2 times 1800 is 3600.
    for (const Case& c : {Case{3, 600, "1800"}, Case{2, 1800, "3600"}}) {
        MissLives(c.missing, c.secondsPerLife);
        Focus(false);
        const Engine::JsonValue scheduled = *Schedule().Find("scheduled");
        ASSERT_EQ(scheduled.AsArray().size(), 1U);
        EXPECT_EQ(scheduled.AsArray()[0].Find("title")->AsText(), "Your lives are full!");
        EXPECT_EQ(scheduled.AsArray()[0].Find("text")->AsText(), "Continue playing to get to Level 2");
        // The file grows over both cases, so their delays must differ. The space and the line
        // break keep the number from matching part of a longer one.
        EXPECT_NE(Read("scheduled").find(std::string(" ") + c.delay + "\n"), std::string::npos) << Read("scheduled");

        Focus(true);
        EXPECT_TRUE(Schedule().Find("scheduled")->AsArray().empty());
        EXPECT_NE(Read("stopped").find("--user stop ulvaro-"), std::string::npos);
        // Refills the lives, so that the next case counts from full again.
        EconomicManager::GameWallet().AddCurrency(ChallengeManager::Instance()->ticketManager->GetRemainingTickets());
    }
    const Engine::JsonValue channel = Schedule().Find("channels")->AsArray().at(0);
    EXPECT_EQ(channel.Dump(),
              R"({"id":"lives_full_notification","name":"Ulvaro Channel","description":"For Ulvaro Notifications",)"
              R"("importance":3})");
}

TEST_F(NotificationTest, StartingAgainWithdrawsTheNoticeLeftAtTheQuitAndEachTimerHasANameOfItsOwn) {
    MissLives(3, 600);
    Focus(false);
    Focus(true);
    Focus(false);
    std::istringstream lines(Read("scheduled"));
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    ASSERT_FALSE(second.empty()) << Read("scheduled");
    EXPECT_NE(first.substr(0, first.find(' ')), second.substr(0, second.find(' ')));
    // A game counts itself focused from its start, and no focus gain comes: the start itself withdraws the notice.
    const auto stops = [this] {
        const std::string stopped = Read("stopped");
        int count = 0;
        for (std::size_t at = stopped.find("--user stop"); at != std::string::npos;
             at = stopped.find("--user stop", at + 1))
            ++count;
        return count;
    };
    // Coming back above already made a stop, so the count is compared before and after.
    const int before = stops();
    Restart();
    Engine::WaitForTasks();
    EXPECT_EQ(stops(), before + 1);
    EXPECT_TRUE(Schedule().Find("scheduled")->AsArray().empty());
}

TEST_F(NotificationTest, OneLifeMissingSchedulesNothing) {
    MissLives(1, 600);
    Focus(false);
    EXPECT_TRUE(Schedule().Find("scheduled")->AsArray().empty());
    EXPECT_EQ(Read("scheduled"), "");
}

TEST_F(NotificationTest, TheNoticeIsShownAtItsTimeAfterTheGameHasQuit) {
    // Two lives at 20 seconds each are due within the minute, so the notice comes a second after leaving.
    MissLives(2, 20);
    // No focus loss is announced here: quitting alone schedules the notice.
    Stop();
    EXPECT_NE(Read("scheduled"), "");
    EXPECT_EQ(AwaitFile("shown"),
              "--app-name=Ulvaro|--icon=ulvaro|Your lives are full!|Continue playing to get to Level 2|\n");
}

}  // namespace

namespace {

/// A desktop without a service manager or a notifier.
class BareDesktopTest : public GameTest {
protected:
    BareDesktopTest()
        : GameTest([] {
              App::Options options;
              options.notifier = {.scheduler = "/nonexistent/systemd-run",
                                  .canceller = "/nonexistent/systemctl",
                                  .notifier = "/nonexistent/notify-send"};
              return options;
          }()) {}
};

TEST_F(BareDesktopTest, LeavingAndComingBackFailNothingAndScheduleNothingThatCouldNotBeShown) {
    EconomicManager::GameWallet().SpendCurrency(
        ChallengeManager::Instance()->ticketManager->TicketCurrency().OfAmount(3), false);
    // The last step is leaving, so the empty list means that the notice was not recorded, rather
    // than that it was withdrawn.
    for (const bool hasFocus : {false, true, false}) {
        Engine::Shared<Engine::Scene>().AnnounceFocus(hasFocus);
        Engine::WaitForTasks();
        RunFrames(2);
    }
    const auto schedule = Engine::JsonValue::Parse(ReadAll(GetOptions().dataFolder + "/notifications.json"));
    EXPECT_TRUE(schedule.Find("scheduled")->AsArray().empty());
}

}  // namespace

TEST(DesktopPrograms, AskTheServiceManagerOnlyWhereASessionBusReachesIt) {
    // Copied into strings, as the pointer from getenv may not outlive a setenv. An unset variable
    // stays apart from an empty one, so it can be unset again.
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> address = keep("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> runtime = keep("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    EXPECT_FALSE(Platform::DesktopNotifier::HasUserBus());
    EXPECT_TRUE(Platform::DesktopNotifier::DesktopPrograms().scheduler.empty());
    EXPECT_TRUE(Platform::DesktopNotifier::DesktopPrograms().canceller.empty());
    // The address alone is enough, though the runtime folder still does not exist.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
    EXPECT_EQ(Platform::DesktopNotifier::DesktopPrograms().scheduler, "systemd-run");
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // The checks above are EXPECTs, which let the run get this far even when one fails.
    for (const auto& [name, value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", address}, {"XDG_RUNTIME_DIR", runtime}}) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
}
