/*
 * Turns a purchase failure reason into a fixed English text that callers need not free.
 */
#include "engine/services/Billing.h"

namespace Engine {

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::StoreUnavailable: return "store unavailable";
        case PurchaseFailureReason::PurchasePending: return "purchase pending";
        case PurchaseFailureReason::ProductUnavailable: return "product unavailable";
        case PurchaseFailureReason::UserCancelled: return "user cancelled";
        case PurchaseFailureReason::PaymentDeclined: return "payment declined";
        case PurchaseFailureReason::Unknown: return "unknown";
    }
    // Reached only by a number without an enumerator, such as 6 from a cast.
    return "unknown";
}

}  // namespace Engine
