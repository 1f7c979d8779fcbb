#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Notifier.h"

namespace Platform {

/// The desktop's notices. Each is handed to the user's service manager as a timer that runs the desktop's notifier at
/// its time, so it comes even after the game has quit; each timer has a name of its own, and withdrawing stops every
/// timer of this data folder's, whichever run set it. The programs are started with a list of arguments and no shell,
/// on the worker, and their answers are not waited for. Where the desktop lacks the scheduler or the notifier, nothing
/// is scheduled, since nothing could be shown. The schedule is also kept in a file of the data folder.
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
    /// Whether the desktop has the programs that bring a notice to the screen at its time.
    bool CanShow() const { return canShow; }

private:
    void WriteSchedule() const;

    std::string schedulePath;
    Programs programs;
    std::string unitPrefix;
    std::vector<Channel> channels;
    std::vector<Notice> scheduled;
    bool canShow = false;
    /// Notices handed to the scheduler by this run, for the names of their timers.
    std::uint64_t issued = 0;
};

}  // namespace Platform
