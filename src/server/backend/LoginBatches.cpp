#include "server/backend/LoginBatches.h"

#include <algorithm>
#include <unordered_map>

#include "engine/storage/JsonValue.h"

namespace Server {

std::optional<LoginBatches::Stored> LoginBatches::Store(const Login& login) {
    Waiting mine{.login = &login};
    gathering.Carry(
        mine,
        [](std::vector<Waiting*>& queue) {
            // The oldest waiting, as many as one statement carries.
            const auto end = queue.begin() + static_cast<std::ptrdiff_t>(std::min(queue.size(), kMostInOne));
            std::vector<Waiting*> batch(queue.begin(), end);
            queue.erase(queue.begin(), end);
            return batch;
        },
        [this](const std::vector<Waiting*>& batch) { Run(batch); }, [](const std::vector<Waiting*>&) {});
    if (mine.failure)
        std::rethrow_exception(mine.failure);
    return std::move(mine.stored);
}

void LoginBatches::Run(const std::vector<Waiting*>& batch) {
    Engine::JsonValue::Items logins;
    logins.reserve(batch.size());
    std::unordered_map<std::string, Waiting*> byToken;
    for (Waiting* each : batch) {
        logins.push_back(Engine::JsonValue::MakeObject(
            {{"token", each->login->tokenHash}, {"credential", each->login->credential}, {"at", each->login->at}}));
        byToken.emplace(each->login->tokenHash, each);
    }
    try {
        // Every part of the statement reads the tables as they were before it: a player's user data is the data
        // before these logins. The store itself then removes each player's oldest sessions past those kept, once no
        // other server's login of the player can commit beside it. Each table is read through its key for each login
        // or player, in a subquery of its own that the store keeps apart (`OFFSET 0`) and so runs once a row: its plan
        // stands whatever the store guesses of the rows that a batch brings, where a join would scan a whole table for
        // a few.
        const std::vector<SqlRow> rows = database.WriteOne(
            "WITH input AS (SELECT token, credential, at FROM json_to_recordset(CAST(? AS JSON)) "
            "AS i(token TEXT, credential TEXT, at BIGINT)), "
            "added AS (INSERT INTO session (token_hash, player_id, issued_at, used_at) "
            "SELECT input.token, known.player_id, input.at, input.at FROM input CROSS JOIN LATERAL "
            "(SELECT credential.player_id FROM credential WHERE credential.hash = input.credential OFFSET 0) AS known "
            "RETURNING token_hash, player_id) "
            "SELECT added.token_hash, added.player_id, data.key, data.value, data.permission FROM added "
            "LEFT JOIN LATERAL (SELECT key, value, permission FROM user_data "
            "WHERE user_data.player_id = added.player_id OFFSET 0) AS data ON TRUE",
            {Engine::JsonValue::MakeArray(std::move(logins)).Dump()});
        for (const SqlRow& row : rows) {
            const auto found = byToken.find(AsText(row[0]));
            if (found == byToken.end())
                continue;
            std::optional<Stored>& stored = found->second->stored;
            if (!stored)
                stored = Stored{.playerId = AsText(row[1])};
            if (!std::holds_alternative<std::nullptr_t>(row[2]))
                stored->userData.push_back({row[2], row[3], row[4]});
        }
    } catch (...) {
        for (Waiting* each : batch)
            each->failure = std::current_exception();
    }
}

}  // namespace Server
