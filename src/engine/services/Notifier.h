#pragma once

#include <string>

namespace Engine {

/// The desktop's or the phone's notices, shown at a time even when the game is not running.
class Notifier {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3;
    };

    struct Notice {
        std::string channelId;
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        /// Seconds since 1970 began, on the machine's clock.
        double fireTime = 0;
    };

    virtual ~Notifier() = default;

    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual void Schedule(const Notice& notice) = 0;
    /// Withdraws every notice of the game that has not been shown yet.
    virtual void CancelAll() = 0;
};

}  // namespace Engine
