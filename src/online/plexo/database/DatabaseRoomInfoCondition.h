#pragma once

#include <functional>
#include <string>

#include "engine/services/Database.h"

/// The database form of a room search's conditions: each narrows a query of the room-info index, ordered by the
/// children's values, with start-at, end-at or equal-to. It offers the operations of `RoomInfoCondition`, whose
/// conditions are clauses of the realtime lobby's filter, with a query in place of the column.
class DatabaseRoomInfoCondition final {
public:
    using Condition = std::function<Engine::DatabaseQuery(Engine::DatabaseQuery)>;

    Condition TextIs(std::string value);
    Condition NumericIs(float value);
    Condition NumericBetween(float min, float max);
    Condition NumericAbove(float min);
    Condition NumericBelow(float max);
};
