#pragma once

#include "foundation/core/Manager.h"
#include "online/device/ScheduledNotification.h"

/// Tells the player, once they have left with two or more lives missing, when the lives will be full again; and
/// withdraws the notice when they come back.
class NotificationManager : public Manager<NotificationManager> {
public:
    static void Describe(Engine::TypeBuilder<NotificationManager>& type);

    /// Made on first use, with its texts fixed then.
    ScheduledNotification& LivesFullNotification();
    /// Whole minutes until the missing lives are earned back.
    static int RefillDelayMinutes();

private:
    /// Starting is coming back as much as a focus gain is: a notice left by an earlier run is withdrawn.
    void WhenStarted() override;
    void WhenFocusChanged(bool hasFocus) override;
    /// Quitting leaves the game as switching away does.
    void WhenQuitting() override { WhenFocusChanged(false); }

    std::unique_ptr<ScheduledNotification> livesFullNotification;
};
