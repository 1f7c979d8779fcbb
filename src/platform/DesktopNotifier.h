#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Notifier.h"

namespace Platform {

/// The desktop's notices. Each is handed to the user's service manager as a timer that runs the desktop's notifier at
/// its time, so it comes even after the game has quit. The programs are started with a list of arguments and no shell,
/// on the worker, and their answers are not waited for: where the desktop has none of them, nothing happens. The
/// schedule is also kept in a file of the data folder.
class DesktopNotifier : public Engine::Notifier {
public:
    struct Programs {
        /// Runs a command at a later time, as `systemd-run --user` does. Empty: only the file is written.
        std::string scheduler;
        /// Stops scheduled units by pattern, as `systemctl --user stop` does.
        std::string canceller;
        std::string notifier;
        std::string icon;
    };

    /// The desktop's programs where the user's session bus is there to reach its service manager; without it, no
    /// scheduler, and the notices are only written down.
    static Programs DesktopPrograms();
    static bool HasUserBus();

    DesktopNotifier(const std::string& dataFolder, Programs given);

    void RegisterChannel(const Channel& channel) override;
    void Schedule(const Notice& notice) override;
    void CancelAll() override;

    /// The prefix of the units of this data folder.
    const std::string& UnitPrefix() const { return unitPrefix; }

private:
    void WriteSchedule() const;

    std::string schedulePath;
    Programs programs;
    std::string unitPrefix;
    std::vector<Channel> channels;
    std::vector<Notice> scheduled;
};

}  // namespace Platform
