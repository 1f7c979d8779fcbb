#pragma once

#include <any>
#include <string>

#include "engine/services/Database.h"
#include "online/plexo/RoomInfoSelector.h"

/// The database form of a room search's conditions: each takes an `Engine::DatabaseQuery` of the room-info index and
/// gives that query ordered by the children's values and narrowed with start-at, end-at or equal-to.
class DatabaseRoomInfoCondition final : public RoomInfoCondition {
public:
    Condition TextIs(std::string value) override;
    Condition NumericIs(float value) override;
    Condition NumericBetween(float min, float max) override;
    Condition NumericAbove(float min) override;
    Condition NumericBelow(float max) override;

    /// `query` narrowed by `condition`, one of this maker's.
    static Engine::DatabaseQuery Narrow(const Condition& condition, Engine::DatabaseQuery query);
};
