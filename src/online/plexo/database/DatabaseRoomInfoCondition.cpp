/*
 * Builds each search condition as a function that copies a database query, orders it by value and
 * sets its bounds. The makers differ only in the small function they hand to `ByValue`, and
 * `Narrow` runs a finished condition on a query.
 */
#include "online/plexo/database/DatabaseRoomInfoCondition.h"

#include <functional>
#include <utility>

namespace {

using Engine::DatabaseQuery;

/// A condition that orders the query it is given by value, then narrows it with `narrow`.
RoomInfoCondition::Condition ByValue(std::function<void(DatabaseQuery&)> narrow) {
    return [narrow = std::move(narrow)](const std::any& given) {
        // The copy keeps bounds set by earlier conditions, so above 90 followed by below 110 ends
        // with `startAt` 90 and `endAt` 110.
        DatabaseQuery query = std::any_cast<const DatabaseQuery&>(given);
        query.orderBy = DatabaseQuery::Order::Value;
        // Ordering by value uses no child key, so one left from another ordering is dropped.
        query.child.clear();
        narrow(query);
        return std::any(std::move(query));
    };
}

Engine::JsonValue Number(float value) {
    return Engine::JsonValue(static_cast<double>(value));
}

}  // namespace

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::TextIs(std::string value) {
    return ByValue([value = std::move(value)](DatabaseQuery& query) { query.equalTo = Engine::JsonValue(value); });
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericIs(float value) {
    return ByValue([value](DatabaseQuery& query) { query.equalTo = Number(value); });
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericBetween(float min, float max) {
    return ByValue([min, max](DatabaseQuery& query) {
        query.startAt = Number(min);
        query.endAt = Number(max);
    });
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericAbove(float min) {
    return ByValue([min](DatabaseQuery& query) { query.startAt = Number(min); });
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericBelow(float max) {
    return ByValue([max](DatabaseQuery& query) { query.endAt = Number(max); });
}

Engine::DatabaseQuery DatabaseRoomInfoCondition::Narrow(const Condition& condition, Engine::DatabaseQuery query) {
    // Both casts need an exact `DatabaseQuery`; a condition that gives another type ends in
    // `std::bad_any_cast`.
    return std::any_cast<DatabaseQuery>(condition(std::any(std::move(query))));
}
