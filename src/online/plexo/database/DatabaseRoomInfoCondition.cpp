#include "online/plexo/database/DatabaseRoomInfoCondition.h"

namespace {

Engine::DatabaseQuery ByValue(Engine::DatabaseQuery query) {
    query.orderBy = Engine::DatabaseQuery::Order::Value;
    query.child.clear();
    return query;
}

}  // namespace

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::TextIs(std::string value) {
    return [value = std::move(value)](Engine::DatabaseQuery query) {
        query = ByValue(std::move(query));
        query.equalTo = Engine::JsonValue(value);
        return query;
    };
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericIs(float value) {
    return [value](Engine::DatabaseQuery query) {
        query = ByValue(std::move(query));
        query.equalTo = Engine::JsonValue(static_cast<double>(value));
        return query;
    };
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericBetween(float min, float max) {
    return [min, max](Engine::DatabaseQuery query) {
        query = ByValue(std::move(query));
        query.startAt = Engine::JsonValue(static_cast<double>(min));
        query.endAt = Engine::JsonValue(static_cast<double>(max));
        return query;
    };
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericAbove(float min) {
    return [min](Engine::DatabaseQuery query) {
        query = ByValue(std::move(query));
        query.startAt = Engine::JsonValue(static_cast<double>(min));
        return query;
    };
}

DatabaseRoomInfoCondition::Condition DatabaseRoomInfoCondition::NumericBelow(float max) {
    return [max](Engine::DatabaseQuery query) {
        query = ByValue(std::move(query));
        query.endAt = Engine::JsonValue(static_cast<double>(max));
        return query;
    };
}
