/*
 * Registers the component with the engine's reflection and lists its three currency references
 * there under their own field names.
 */
#include "online/analytics/TransactionAnalyticsManager.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(TransactionAnalyticsManager);

void TransactionAnalyticsManager::Describe(Engine::TypeBuilder<TransactionAnalyticsManager>& type) {
    type.Field("coin", &TransactionAnalyticsManager::coin)
        .Field("jewel", &TransactionAnalyticsManager::jewel)
        .Field("pins", &TransactionAnalyticsManager::pins);
}
