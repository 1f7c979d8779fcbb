#pragma once

/// The attribution service's hooks around start-up and purchases. Both are empty: the service needs nothing there.
struct Attribution {
    static void Initialize() {}
    static void RegisterPurchase() {}
};
