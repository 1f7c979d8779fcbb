#pragma once

#include <functional>
#include <memory>
#include <string>

class ScheduledNotification;

/// Where a notification is shown: the platform's notices.
class INotification {
public:
    virtual ~INotification() = default;
    virtual void Initialize(const ScheduledNotification& notification) = 0;
    virtual void FireNotificationAt(const ScheduledNotification& notification, int min) = 0;
    virtual void CancelNotification() = 0;
};

/// A notice to be shown some minutes from the time it is scheduled, on a channel of its own.
class ScheduledNotification {
public:
    void Register();
    void Schedule();
    /// Does nothing before `Register`.
    void Cancel();

    /// Also the id of its channel.
    std::string id;
    std::string title;
    /// Kept with it; the platform does not show it.
    std::string subtitle;
    std::string description;
    /// The delay in minutes, asked at scheduling time.
    std::function<int()> onGetScheduledTime;

private:
    std::unique_ptr<INotification> notification;
};

/// The platform's notices, through the notifier that the host provides. Without one, nothing is shown.
class PlatformNotifications : public INotification {
public:
    void Initialize(const ScheduledNotification& notification) override;
    void FireNotificationAt(const ScheduledNotification& notification, int min) override;
    void CancelNotification() override;
};
