/*
 * Watches the connection with two endless routines, one that polls the platform for a network and
 * one that pings a server. Both pass their findings through SetReachability and SetAvailability,
 * which store the value and tell the listeners only when it has changed. ConfirmConnected combines
 * the two values for callers about to go online, and ConnectivityReceiver hands that answer on to
 * the shop.
 */
#include "online/multiplayer/ConnectionManager.h"

#include <memory>

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/Network.h"
#include "online/plexo/PlexoManager.h"

ULVARO_REGISTER(ConnectionManager);

void Describe(Engine::EnumBuilder<ConnectionManager::Availability>& type) {
    type.Value("NotAvailable", ConnectionManager::Availability::NotAvailable)
        .Value("Available", ConnectionManager::Availability::Available);
}

void ConnectionManager::Describe(Engine::TypeBuilder<ConnectionManager>& type) {
    type.Base<ManagerBase>()
        .Field("connectionCheckInterval", &ConnectionManager::connectionCheckInterval, Engine::AboveZero{})
        .Field("pingIp", &ConnectionManager::pingIp)
        .Field("pingInterval", &ConnectionManager::pingInterval, Engine::AboveZero{})
        .Field("disconnectPingDurationThreshold", &ConnectionManager::disconnectPingDurationThreshold)
        .Field("realtimeAppId", &ConnectionManager::realtimeAppId)
        .Field("goodPing", &ConnectionManager::goodPing, Zekko::TestHookAttribute{})
        .Method("SetReachability", &ConnectionManager::SetReachability)
        .Method("SetAvailability", &ConnectionManager::SetAvailability)
        .Method("ConfirmConnected", &ConnectionManager::ConfirmConnected);
}

namespace {

/// Without a platform network, nothing is ever reached.
Engine::Network* PlatformNetwork() {
    return Engine::Provided<Engine::Network>();
}

}  // namespace

// With no configuration item set, the package's app id is left alone.
void ConnectionManager::WhenCreated() {
    // Before the package connects, which the session starts.
    if (realtimeAppId.valueConfigurationItem)
        PlexoManager::SetRealtimeAppId(realtimeAppId.GetValue<std::string>());
}

void ConnectionManager::WhenStarted() {
    // Stored directly, not through SetReachability, so the state found at the start is not
    // announced as a change.
    if (auto* network = PlatformNetwork())
        reachability = network->CurrentReachability();
    // The service counts as available until a ping goes unanswered. With `goodPing` no routine
    // runs to change that.
    availability = Availability::Available;
    StartRoutine(PollReachability());
    if (!goodPing)
        StartRoutine(CheckAvailability());
}

Engine::Routine ConnectionManager::PollReachability() {
    for (;;) {
        // Without a platform network the value is 0, which Reachable takes as no network.
        const int now = PlatformNetwork() != nullptr ? PlatformNetwork()->CurrentReachability() : 0;
        if (now != reachability)
            SetReachability(now);
        co_await Engine::UnscaledSeconds(connectionCheckInterval);
    }
}

Engine::Routine ConnectionManager::CheckAvailability() {
    for (;;) {
        // Without a platform network there is nothing to ping, and nothing is reached either.
        if (PlatformNetwork() == nullptr) {
            // The wait is needed before `continue`: without it the loop would spin and never give
            // control back.
            co_await Engine::UnscaledSeconds(pingInterval);
            continue;
        }
        // The probe belongs to this pass of the loop and lives across both waits; the next pass
        // starts a new one.
        const std::unique_ptr<Engine::Ping> probe = PlatformNetwork()->StartPing(pingIp);
        co_await Engine::UnscaledSeconds(pingInterval);
        bool answered = probe->IsDone();
        if (!answered) {
            // A late answer still counts. With the default 1.5 and 3 seconds, a ping answered
            // after 2 seconds is seen at 4.5, and one still open at 4.5 makes the service
            // unavailable.
            co_await Engine::UnscaledSeconds(disconnectPingDurationThreshold);
            answered = probe->IsDone();
        }
        // An unanswered ping leaves the last measured time in place.
        if (answered)
            ping = probe->Time();
        SetAvailability(answered ? Availability::Available : Availability::NotAvailable);
    }
}

bool ConnectionManager::ConfirmConnected() {
    if (!Connected())
        UnableToConnectListeners.Trigger(&UnableToConnectListener::OnUnableToConnect);
    // Asked again, not remembered, since a listener may have changed the state meanwhile.
    return Connected();
}

void ConnectionManager::SetReachability(int value) {
    const int previous = reachability;
    // Stored before the listeners are told, so a listener that asks the manager gets the new
    // value.
    reachability = value;
    if (value != previous)
        TriggerNetworkReachabilityListeners(value, previous);
}

void ConnectionManager::SetAvailability(Availability value) {
    const Availability previous = availability;
    availability = value;
    if (value != previous)
        TriggerAvailibilityListeners(value, previous);
}

// Tells the listeners without storing anything; SetReachability does both.
void ConnectionManager::TriggerNetworkReachabilityListeners(int value, int previous) {
    ConnectionStateListeners.Trigger(&ConnectionStateListener::OnReachabilityChanged, value, previous);
}

void ConnectionManager::TriggerAvailibilityListeners(Availability value, Availability previous) {
    ConnectionStateListeners.Trigger(&ConnectionStateListener::OnAvailabilityChanged, value, previous);
}

bool ConnectivityReceiver::ConfirmConnected() {
    const auto manager = ConnectionManager::Instance();
    // Without a manager the answer is false, and no unable-to-connect listener is told.
    return manager && manager->ConfirmConnected();
}

bool ConnectivityReceiver::IsReachable() {
    const auto manager = ConnectionManager::Instance();
    // Asks for both a network and an available service, and unlike ConfirmConnected tells no
    // listener.
    return manager && manager->Connected();
}
