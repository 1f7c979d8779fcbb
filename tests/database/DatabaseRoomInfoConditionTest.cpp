/*
 * Checks that search conditions on room values become database queries, first by the rooms a
 * server returns and then by the bounds of the query built. One test stores a value per room under
 * one index and reads it through each narrowed query. The other has a selector's query data make
 * its conditions through DatabaseRoomInfoCondition and folds them into a single query with Narrow.
 */
#include <gtest/gtest.h>

#include <random>

#include "DatabaseClient.h"
#include "ServerLogin.h"
#include "online/plexo/database/DatabaseRoomInfoCondition.h"

using Engine::JsonValue;

TEST(DatabaseRoomInfoCondition, NarrowsAQueryOfTheRoomInfoIndexToTheRoomsItNames) {
    DatabaseClient client(ServerPort());
    // Nothing here removes the index, so the random part of its path keeps a run from reading what
    // an earlier one stored.
    const std::string index = "lobby/conditions-" + std::to_string(std::random_device{}()) + "/roomInfo/r";
    ASSERT_FALSE(client
                     .Call([&](auto done) {
                         client.link.Set(
                             index, JsonValue::Parse(R"({"a":90,"b":100,"c":120.5,"d":"eu","e":"us","f":true})"), done);
                     })
                     .Faulted());
    DatabaseRoomInfoCondition conditions;
    struct Case {
        DatabaseRoomInfoCondition::Condition condition;
        std::vector<std::string> rooms;
    };
    // Bounds are inclusive, which is why b at 100 is in both of the first two cases. Values of
    // different kinds sort as booleans, numbers, then strings, so a query with only a lower bound
    // also returns d and e, and one with only an upper bound starts with f.
    const std::vector<Case> cases = {
        {conditions.NumericAbove(100), {"b", "c", "d", "e"}},
        {conditions.NumericBelow(100), {"f", "a", "b"}},
        {conditions.NumericBetween(95, 121), {"b", "c"}},
        {conditions.NumericIs(90), {"a"}},
        {conditions.TextIs("eu"), {"d"}},
    };
    for (const Case& test : cases) {
        // A query that ordered otherwise before is ordered by value after.
        const Engine::DatabaseQuery query =
            DatabaseRoomInfoCondition::Narrow(test.condition, Engine::DatabaseQuery::ByChild("x"));
        const Engine::DatabaseResult result = client.Call([&](auto done) { client.link.Get(index, query, done); });
        ASSERT_FALSE(result.Faulted()) << result.error;
        std::vector<std::string> rooms;
        rooms.reserve(result.snapshot.children.size());
        for (const auto& [key, value] : result.snapshot.children)
            rooms.push_back(key);
        EXPECT_EQ(rooms, test.rooms);
    }
}

TEST(DatabaseRoomInfoCondition, MakesTheConditionsOfASelectorInTheDatabasesForm) {
    // A selector's conditions are the realtime filter's; the database lobby makes the same ones as queries.
    auto selector = RoomInfoSelector::NumericInfo("rank");
    selector->Between(90, 110).Above(95);
    const RoomInfoSelector::QueryData& part = selector->GetQueryDatae().front();
    DatabaseRoomInfoCondition conditions;
    const std::vector<RoomInfoCondition::Condition> made = part.ConditionsOf(conditions);
    ASSERT_EQ(made.size(), 2U);
    Engine::DatabaseQuery query = Engine::DatabaseQuery::ByKey();
    // Each pass hands on the query so far, so the bounds add up: 90 to 110, then 95 and above,
    // ends as 95 to 110.
    for (const auto& condition : made)
        query = DatabaseRoomInfoCondition::Narrow(condition, query);
    EXPECT_EQ(query.orderBy, Engine::DatabaseQuery::Order::Value);
    EXPECT_EQ(query.startAt->AsDouble(), 95);
    EXPECT_EQ(query.endAt->AsDouble(), 110);
    EXPECT_FALSE(query.equalTo.has_value());
    // Given what the other kind takes, a condition throws rather than making something of it.
    EXPECT_THROW((void)made[0](std::any(std::string("C0"))), std::bad_any_cast);
    EXPECT_THROW((void)part.roomInfoConditions[0](std::any(Engine::DatabaseQuery())), std::bad_any_cast);
}
