/*
 * Keeps a list of notices, mirrors it to a JSON file and asks the user's service manager to show
 * each one at its time. The constructor settles the path of that file, the prefix of the units and
 * whether the programs can be started, and the other methods build on these. A change to the
 * channels or notices rewrites the whole file. With no scheduler named, the file is all there is;
 * with one that cannot be used, Schedule drops the notice before it is even written down.
 */
#include "platform/DesktopNotifier.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/base/Time.h"
#include "engine/storage/JsonValue.h"
#include "platform/Programs.h"

namespace Platform {

namespace {

/// Letters, digits and dashes only, as a unit's name may hold.
std::string UnitWord(std::string_view text) {
    // Each other byte becomes one dash: "daily.gift" gives "daily-gift", and a letter of two bytes
    // gives two dashes.
    std::string word;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        word.push_back(plain ? c : '-');
    }
    return word;
}

/// Whether a program can be started: a path to an executable file, or a name that one of PATH's folders holds.
bool IsRunnable(const std::string& program) {
    if (program.empty())
        return false;
    // As in a shell, a name with a slash is a path, and PATH is not searched for it.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        // An empty entry in PATH is passed over rather than taken as the current folder.
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        // "/a:/b" becomes "/b" and then nothing, which ends the loop.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return false;
}

}  // namespace

bool DesktopNotifier::HasUserBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // With the error code given, a path that is missing or cannot be read does not throw; it
    // counts as no bus.
    return runtime != nullptr && runtime[0] == '/' &&
           std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

DesktopNotifier::Programs DesktopNotifier::DesktopPrograms() {
    // The user's service manager is reached over the session's bus; without one, asking it only prints a warning.
    if (!HasUserBus())
        return {.scheduler = "", .canceller = "", .notifier = "/usr/bin/notify-send", .icon = "ulvaro"};
    return {.scheduler = "systemd-run", .canceller = "systemctl", .notifier = "/usr/bin/notify-send", .icon = "ulvaro"};
}

DesktopNotifier::DesktopNotifier(const std::string& dataFolder, Programs given)
    : schedulePath(dataFolder + "/notifications.json"), programs(std::move(given)) {
    // The text of the path is hashed, so one folder spelled in two ways gets two prefixes. The
    // remainder keeps the number to ten digits at most.
    const std::size_t hash = std::hash<std::string>()(dataFolder);
    unitPrefix = "ulvaro-" + std::to_string(hash % 1000000007U) + "-";
    // An empty scheduler is not runnable, so this is false for it too, but without the message
    // below.
    canShow = IsRunnable(programs.scheduler) && IsRunnable(programs.notifier);
    if (!canShow && !programs.scheduler.empty())
        Engine::Log::Info("The desktop cannot show notices at their time: " + programs.scheduler + " or " +
                          programs.notifier + " is missing, so none is scheduled");
}

void DesktopNotifier::RegisterChannel(const Channel& channel) {
    // A channel that is registered again replaces the old one and moves to the end.
    std::erase_if(channels, [&](const Channel& known) { return known.id == channel.id; });
    channels.push_back(channel);
    WriteSchedule();
}

void DesktopNotifier::Schedule(const Notice& notice) {
    // With no scheduler given, only the file is kept, as tests and the record want.
    if (!programs.scheduler.empty() && !canShow)
        return;
    // A notice stays in the list after its time has passed, until CancelAll clears it.
    scheduled.push_back(notice);
    WriteSchedule();
    if (programs.scheduler.empty()) {
        return;
    }
    // Rounded up so that the rounding does not make a notice early, and at least one second when
    // its time has passed: 10.5 seconds to go become 11, and -3 become 1.
    const double seconds = std::max(1.0, std::ceil(notice.fireTime - Engine::Time::Wall()));
    // A name no other run of this data folder has given: the process and the count of this run's notices.
    const std::string unit =
        unitPrefix + UnitWord(notice.channelId) + "-" + std::to_string(getpid()) + "-" + std::to_string(++issued);
    // Without AccuracySec, systemd may let a timer slip by up to a minute. The third notice of
    // process 42, on channel "gift", gets a unit that ends in "gift-42-3".
    RunProgram({programs.scheduler, "--user", "--unit=" + unit,
                "--on-active=" + std::to_string(static_cast<long long>(seconds)), "--timer-property=AccuracySec=1s",
                programs.notifier, "--app-name=Ulvaro", "--icon=" + programs.icon, notice.title, notice.text});
}

void DesktopNotifier::CancelAll() {
    scheduled.clear();
    WriteSchedule();
    // Whether notices can be shown is not asked here, so timers of an earlier run are stopped even
    // if the notifier has since gone.
    if (!programs.canceller.empty() && !programs.scheduler.empty()) {
        // The stars reach systemctl as they are, and it matches them against the units itself.
        RunProgram({programs.canceller, "--user", "stop", unitPrefix + "*.timer", unitPrefix + "*.service"});
    }
}

void DesktopNotifier::WriteSchedule() const {
    Engine::JsonValue channelList = Engine::JsonValue::MakeArray();
    for (const Channel& channel : channels) {
        channelList.Push(Engine::JsonValue::MakeObject({{"id", Engine::JsonValue(channel.id)},
                                                        {"name", Engine::JsonValue(channel.name)},
                                                        {"description", Engine::JsonValue(channel.description)},
                                                        {"importance", channel.importance}}));
    }
    Engine::JsonValue notices = Engine::JsonValue::MakeArray();
    for (const Notice& notice : scheduled) {
        notices.Push(Engine::JsonValue::MakeObject({{"channel", Engine::JsonValue(notice.channelId)},
                                                    {"title", Engine::JsonValue(notice.title)},
                                                    {"text", Engine::JsonValue(notice.text)},
                                                    {"smallIcon", Engine::JsonValue(notice.smallIcon)},
                                                    {"largeIcon", Engine::JsonValue(notice.largeIcon)},
                                                    {"fireTime", Engine::JsonValue(notice.fireTime)}}));
    }
    const std::string text =
        Engine::JsonValue::MakeObject({{"channels", std::move(channelList)}, {"scheduled", std::move(notices)}}).Dump();
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(schedulePath, std::ios::trunc) << text << '\n';
}

}  // namespace Platform
