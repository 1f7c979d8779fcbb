#include "server/backend/WriteBatches.h"

#include <algorithm>

#include "engine/storage/JsonValue.h"
#include "server/store/Database.h"

namespace Server {

namespace {

/// Every part of the statement reads the tables as they were before it, and a batch holds one write of each player, so
/// each write's count of keys is its player's keys before it with those that it adds. That count holds only while no
/// other writer of the player's data commits before this statement does: each write first steps its player's version,
/// which holds the player's row until the commit, and only where the version is still the one that the count was read
/// beside, and its keys are stored only once that row is held. A write of the same player that another server commits
/// meanwhile has stepped the version too, so this one is left unstored and told so. Each table is read through its key
/// for each write or key: the plan stands whatever the store guesses of the rows that a batch brings.
std::string Statement(std::int64_t keysKept) {
    const std::string kept = std::to_string(keysKept);
    return "WITH writes AS (SELECT w, player, permission, at FROM json_to_recordset(CAST(? AS JSON)) "
           "AS i(w INT, player TEXT, permission TEXT, at BIGINT)), "
           "pairs AS (SELECT w, key, value FROM json_to_recordset(CAST(? AS JSON)) AS j(w INT, key TEXT, value TEXT)), "
           "checked AS (SELECT writes.w, writes.player, writes.permission, writes.at, "
           "(SELECT player.data_version FROM player WHERE player.id = writes.player) AS seen, "
           "(SELECT COUNT(*) FROM user_data WHERE user_data.player_id = writes.player) + "
           "(SELECT COUNT(*) FROM pairs WHERE pairs.w = writes.w AND NOT EXISTS (SELECT 1 FROM user_data "
           "WHERE user_data.player_id = writes.player AND user_data.key = pairs.key)) AS keys FROM writes), "
           "taken AS (SELECT w, player, permission, at, seen FROM checked WHERE seen IS NOT NULL AND keys <= " +
           kept +
           "), "
           "stepped AS (UPDATE player SET data_version = data_version + 1 "
           "WHERE id = ANY (ARRAY(SELECT taken.player FROM taken)) AND CAST(data_version AS TEXT) || ' ' || id = "
           "ANY (ARRAY(SELECT CAST(taken.seen AS TEXT) || ' ' || taken.player FROM taken)) RETURNING id, "
           "data_version), "
           "stored AS (INSERT INTO user_data (player_id, key, value, permission, updated_at) "
           "SELECT taken.player, pairs.key, pairs.value, taken.permission, taken.at FROM stepped "
           "JOIN taken ON taken.player = stepped.id JOIN pairs ON pairs.w = taken.w "
           "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
           "updated_at = excluded.updated_at) "
           "SELECT checked.w, CASE WHEN checked.seen IS NULL THEN 0 WHEN checked.keys > " +
           kept +
           " THEN 1 ELSE 2 END, stepped.data_version FROM checked LEFT JOIN stepped ON stepped.id = checked.player";
}

}  // namespace

WriteBatches::WriteBatches(Database& database, std::int64_t keysKept)
    : database(database), statement(Statement(keysKept)), gathering(kAtOnce) {}

WriteBatches::Stored WriteBatches::Store(const Write& write) {
    Waiting mine{.write = &write};
    for (const auto& [key, value] : *write.data)
        mine.bytes += key.size() + (value ? value->size() : 0);
    gathering.Carry(
        mine, [this](std::vector<Waiting*>& queue) { return TakeBatch(queue); },
        [this](const std::vector<Waiting*>& batch) { Run(batch); },
        [this](const std::vector<Waiting*>& batch) {
            for (const Waiting* each : batch)
                writing.erase(each->write->player);
        });
    if (mine.failure)
        std::rethrow_exception(mine.failure);
    return {.version = mine.version, .overtaken = mine.overtaken};
}

std::size_t WriteBatches::Queued() {
    return gathering.Queued();
}

std::vector<WriteBatches::Waiting*> WriteBatches::TakeBatch(std::vector<Waiting*>& queue) {
    std::vector<Waiting*> batch;
    std::set<std::string_view> players;
    std::size_t bytes = 0;
    std::erase_if(queue, [&](Waiting* each) {
        const std::string& player = each->write->player;
        if (batch.size() >= kMostInOne || writing.contains(player) || players.contains(player) ||
            (!batch.empty() && bytes + each->bytes > kMostBytesInOne))
            return false;
        bytes += each->bytes;
        players.insert(player);
        batch.push_back(each);
        return true;
    });
    for (const Waiting* each : batch)
        writing.insert(each->write->player);
    return batch;
}

void WriteBatches::Run(const std::vector<Waiting*>& batch) {
    Engine::JsonValue::Items writes;
    Engine::JsonValue::Items pairs;
    writes.reserve(batch.size());
    for (std::size_t w = 0; w < batch.size(); ++w) {
        const Write& write = *batch[w]->write;
        const auto index = static_cast<std::int64_t>(w);
        writes.push_back(Engine::JsonValue::MakeObject(
            {{"w", index}, {"player", write.player}, {"permission", write.permission}, {"at", write.at}}));
        for (const auto& [key, value] : *write.data)
            pairs.push_back(Engine::JsonValue::MakeObject({{"w", index}, {"key", key}, {"value", value.value_or("")}}));
    }
    try {
        const std::vector<SqlRow> rows =
            database.WriteOne(statement, {Engine::JsonValue::MakeArray(std::move(writes)).Dump(),
                                          Engine::JsonValue::MakeArray(std::move(pairs)).Dump()});
        std::vector<bool> answered(batch.size(), false);
        for (const SqlRow& row : rows) {
            const std::int64_t w = AsInt(row[0]);
            if (w < 0 || w >= static_cast<std::int64_t>(batch.size()))
                continue;
            Waiting& each = *batch[static_cast<std::size_t>(w)];
            answered[static_cast<std::size_t>(w)] = true;
            const std::int64_t answer = AsInt(row[1]);
            if (answer == 0) {
                each.failure = std::make_exception_ptr(StoreError("The player " + each.write->player + " has no row"));
            } else if (!std::holds_alternative<std::nullptr_t>(row[2])) {
                each.version = AsInt(row[2]);
            } else {
                // A write within the keys kept that stepped no version found its player's version moved on.
                each.overtaken = answer == 2;
            }
        }
        for (std::size_t w = 0; w < batch.size(); ++w) {
            if (!answered[w])
                batch[w]->failure = std::make_exception_ptr(StoreError("The store gave no answer for a write"));
        }
    } catch (...) {
        for (Waiting* each : batch)
            each->failure = std::current_exception();
    }
}

}  // namespace Server
