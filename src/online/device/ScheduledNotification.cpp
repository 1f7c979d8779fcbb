/*
 * Passes a notice's texts and delay to the host's notifier. Register creates the platform object
 * that Schedule and Cancel work through, and the notifier is looked up anew at each call.
 */
#include "online/device/ScheduledNotification.h"

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/services/Notifier.h"

void ScheduledNotification::Register() {
    // Registering again replaces the platform object and registers the channel once more.
    notification = std::make_unique<PlatformNotifications>();
    notification->Initialize(*this);
}

void ScheduledNotification::Schedule() {
    if (notification) {
        // Without a delay function the delay is 0 minutes, which makes the fire time the present
        // moment.
        notification->FireNotificationAt(*this, onGetScheduledTime ? onGetScheduledTime() : 0);
    }
}

void ScheduledNotification::Cancel() {
    if (notification) {
        notification->CancelNotification();
    }
}

void PlatformNotifications::Initialize(const ScheduledNotification& notification) {
    if (auto* notifier = Engine::Provided<Engine::Notifier>()) {
        notifier->RegisterChannel({.id = notification.id,
                                   .name = "Ulvaro Channel",
                                   .description = "For Ulvaro Notifications",
                                   .importance = 3});
    }
}

// Minutes become seconds on the wall clock: a delay of 4 gives the present time plus 240.
void PlatformNotifications::FireNotificationAt(const ScheduledNotification& notification, int min) {
    if (auto* notifier = Engine::Provided<Engine::Notifier>()) {
        notifier->Schedule({.channelId = notification.id,
                            .title = notification.title,
                            .text = notification.description,
                            .smallIcon = "small_icon",
                            .largeIcon = "large_icon",
                            .fireTime = Engine::Time::Wall() + 60.0 * min});
    }
}

void PlatformNotifications::CancelNotification() {
    if (auto* notifier = Engine::Provided<Engine::Notifier>()) {
        // Acts on the notifier as a whole and not on one channel, so it takes no id.
        notifier->CancelAll();
    }
}
