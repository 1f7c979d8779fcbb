#include "server/backend/WriteBatches.h"

#include <algorithm>

#include "engine/storage/JsonValue.h"
#include "server/store/Database.h"

namespace Server {

namespace {

/// Every part of the statement reads the tables as they were before it, and a batch holds one write of each player, so
/// each write's count of keys is its player's keys before it with those that it adds. Each table is read through its
/// key for each write or key: the plan stands whatever the store guesses of the rows that a batch brings.
std::string Statement(std::int64_t keysKept) {
    return "WITH writes AS (SELECT w, player, permission, at FROM json_to_recordset(CAST(? AS JSON)) "
           "AS i(w INT, player TEXT, permission TEXT, at BIGINT)), "
           "pairs AS (SELECT w, key, value FROM json_to_recordset(CAST(? AS JSON)) AS j(w INT, key TEXT, value TEXT)), "
           "checked AS (SELECT writes.w, writes.player, writes.permission, writes.at, "
           "EXISTS (SELECT 1 FROM player WHERE player.id = writes.player) AS known, "
           "(SELECT COUNT(*) FROM user_data WHERE user_data.player_id = writes.player) + "
           "(SELECT COUNT(*) FROM pairs WHERE pairs.w = writes.w AND NOT EXISTS (SELECT 1 FROM user_data "
           "WHERE user_data.player_id = writes.player AND user_data.key = pairs.key)) AS keys FROM writes), "
           "taken AS (SELECT w, player, permission, at FROM checked WHERE known AND keys <= " +
           std::to_string(keysKept) +
           "), "
           "stored AS (INSERT INTO user_data (player_id, key, value, permission, updated_at) "
           "SELECT taken.player, pairs.key, pairs.value, taken.permission, taken.at FROM taken JOIN pairs "
           "ON pairs.w = taken.w "
           "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
           "updated_at = excluded.updated_at), "
           "stepped AS (UPDATE player SET data_version = data_version + 1 "
           "WHERE id = ANY (ARRAY(SELECT taken.player FROM taken)) RETURNING id, data_version) "
           "SELECT checked.w, CASE WHEN checked.known THEN 1 ELSE 0 END, stepped.data_version FROM checked "
           "LEFT JOIN stepped ON stepped.id = checked.player";
}

}  // namespace

WriteBatches::WriteBatches(Database& database, std::int64_t keysKept)
    : database(database), statement(Statement(keysKept)), gathering(kAtOnce) {}

std::optional<std::int64_t> WriteBatches::Store(const Write& write) {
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
    return mine.version;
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
            if (AsInt(row[1]) == 0) {
                each.failure = std::make_exception_ptr(StoreError("The player " + each.write->player + " has no row"));
            } else if (!std::holds_alternative<std::nullptr_t>(row[2])) {
                each.version = AsInt(row[2]);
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
