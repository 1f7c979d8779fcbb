#include "platform/DesktopNotifier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Task.h"
#include "engine/base/Time.h"
#include "engine/storage/JsonValue.h"
#include "platform/Programs.h"

namespace Platform {

namespace {

/// Letters, digits and dashes only, as a unit's name may hold.
std::string UnitWord(std::string_view text) {
    std::string word;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        word.push_back(plain ? c : '-');
    }
    return word;
}

}  // namespace

bool DesktopNotifier::HasUserBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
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
    const std::size_t hash = std::hash<std::string>()(dataFolder);
    unitPrefix = "ulvaro-" + std::to_string(hash % 1000000007U) + "-";
}

void DesktopNotifier::RegisterChannel(const Channel& channel) {
    std::erase_if(channels, [&](const Channel& known) { return known.id == channel.id; });
    channels.push_back(channel);
    WriteSchedule();
}

void DesktopNotifier::Schedule(const Notice& notice) {
    scheduled.push_back(notice);
    WriteSchedule();
    if (programs.scheduler.empty()) {
        return;
    }
    const double seconds = std::max(1.0, std::ceil(notice.fireTime - Engine::Time::Wall()));
    const std::string unit = unitPrefix + UnitWord(notice.channelId) + "-" + std::to_string(scheduled.size());
    RunProgram({programs.scheduler, "--user", "--unit=" + unit,
                "--on-active=" + std::to_string(static_cast<long long>(seconds)), "--timer-property=AccuracySec=1s",
                programs.notifier, "--app-name=Ulvaro", "--icon=" + programs.icon, notice.title, notice.text});
}

void DesktopNotifier::CancelAll() {
    scheduled.clear();
    WriteSchedule();
    if (!programs.canceller.empty() && !programs.scheduler.empty()) {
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
    std::ofstream(schedulePath, std::ios::trunc) << text << '\n';
}

}  // namespace Platform
