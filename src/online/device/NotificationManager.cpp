/*
 * Schedules one notice when the game loses focus or quits, and cancels it on start and on return.
 * The notice asks for its delay at the moment of scheduling, so it counts the lives missing then.
 * Registration at start has to come first, as the notice ignores other calls before it.
 */
#include "online/device/NotificationManager.h"

#include "economy/tickets/TicketManager.h"
#include "engine/reflection/Reflect.h"
#include "game/campaign/ChallengeManager.h"

ULVARO_REGISTER(NotificationManager);

namespace {

Engine::Ref<TicketManager> Tickets() {
    const auto challenges = ChallengeManager::Instance();
    return challenges ? challenges->ticketManager : nullptr;
}

}  // namespace

void NotificationManager::Describe(Engine::TypeBuilder<NotificationManager>& type) {
    type.Base<ManagerBase>();
}

ScheduledNotification& NotificationManager::LivesFullNotification() {
    if (!livesFullNotification) {
        auto notification = std::make_unique<ScheduledNotification>();
        notification->id = "lives_full_notification";
        notification->title = "Your lives are full!";
        notification->subtitle = "Ulvaro";
        const auto challenges = ChallengeManager::Instance();
        // A player at level 7 reads "Level 8"; without a challenge manager the text says "Level
        // 1".
        const int nextLevel = (challenges ? challenges->CurrentChallengerLevel() : 0) + 1;
        notification->description = "Continue playing to get to Level " + std::to_string(nextLevel);
        notification->onGetScheduledTime = &NotificationManager::RefillDelayMinutes;
        livesFullNotification = std::move(notification);
    }
    return *livesFullNotification;
}

int NotificationManager::RefillDelayMinutes() {
    const auto tickets = Tickets();
    if (!tickets) {
        return 0;
    }
    // The count is of lives still to be earned, not of lives left.
    const int missing = tickets->GetRemainingTickets().IntValue();
    const int secondsPerTicket = tickets->EarnTime();
    // Multiplied before dividing, so that part minutes add up: 3 lives at 90 seconds give 270 / 60
    // = 4 minutes, where dividing first would give 3.
    return missing * secondsPerTicket / 60;
}

void NotificationManager::WhenStarted() {
    LivesFullNotification().Register();
    LivesFullNotification().Cancel();
}

void NotificationManager::WhenFocusChanged(bool hasFocus) {
    if (hasFocus) {
        LivesFullNotification().Cancel();
        return;
    }
    const auto tickets = Tickets();
    if (tickets && tickets->GetRemainingTickets().value >= 2.0) {
        LivesFullNotification().Schedule();
    }
}
