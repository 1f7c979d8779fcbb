#pragma once

#include <string>

#include "engine/base/Listeners.h"
#include "engine/scene/Routine.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Testable.h"

/// Tells the game whether it can go online: whether there is a network at all (reachability, as the platform reports
/// it), and whether it carries traffic (availability, measured by pinging the game's server). Listeners hear of every
/// change of either.
class ConnectionManager : public Manager<ConnectionManager>, public Zekko::Testable {
public:
    enum class Availability : int { NotAvailable = 0, Available = 1 };

    struct ConnectionStateListener {
        virtual ~ConnectionStateListener() = default;
        virtual void OnAvailabilityChanged(Availability availability, Availability previous) = 0;
        virtual void OnReachabilityChanged(int reachability, int previous) = 0;
    };
    struct UnableToConnectListener {
        virtual ~UnableToConnectListener() = default;
        virtual void OnUnableToConnect() = 0;
    };

    static void Describe(Engine::TypeBuilder<ConnectionManager>& type);

    bool Reachable() const { return reachability != 0; }
    bool Available() const { return availability == Availability::Available; }
    bool Connected() const { return Reachable() && Available(); }
    int Reachability() const { return reachability; }
    Availability GetAvailability() const { return availability; }
    /// The time of the last answered ping in milliseconds; 0 until one is answered.
    static int Ping() { return ping; }

    /// Tells the unable-to-connect listeners when not connected. Gives whether connected.
    bool ConfirmConnected();

    void AddConnectionStateListener(Engine::Ref<ConnectionStateListener> listener) {
        ConnectionStateListeners.Add(listener);
    }
    void RemoveConnectionStateListener(Engine::Ref<ConnectionStateListener> listener) {
        ConnectionStateListeners.Remove(listener);
    }
    void AddUnableToConnectListener(Engine::Ref<UnableToConnectListener> listener) {
        UnableToConnectListeners.Add(listener);
    }
    void RemoveUnableToConnectListener(Engine::Ref<UnableToConnectListener> listener) {
        UnableToConnectListeners.Remove(listener);
    }

    /// For tools: store a value, telling the listeners when it differs.
    void SetReachability(int value);
    void SetAvailability(Availability value);
    void TriggerNetworkReachabilityListeners(int value, int previous);
    void TriggerAvailibilityListeners(Availability value, Availability previous);

    Engine::Listeners<ConnectionStateListener> ConnectionStateListeners;
    Engine::Listeners<UnableToConnectListener> UnableToConnectListeners;
    float connectionCheckInterval = 0.5f;
    /// Empty for the game's own server.
    std::string pingIp;
    float pingInterval = 1.5f;
    float disconnectPingDurationThreshold = 3;
    Fodrel::Configurable realtimeAppId;
    /// No ping runs, and the service stays available.
    bool goodPing = false;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    Engine::Routine PollReachability();
    Engine::Routine CheckAvailability();

    int reachability = 0;
    Availability availability = Availability::NotAvailable;
    static inline int ping = 0;
};

#include "economy/shop/StoreServices.h"

/// Lets the shop ask the connection manager whether a purchase can go online.
class ConnectivityReceiver final : public Connectivity {
public:
    bool ConfirmConnected() override;
    bool IsReachable() override;
};
