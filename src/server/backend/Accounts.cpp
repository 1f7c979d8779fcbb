#include "server/backend/Accounts.h"

#include <string>

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/http/Router.h"
#include "server/store/Database.h"

namespace Server {

namespace Code = Wire::Backend::Code;

namespace {

constexpr std::size_t kPlayerIdBytes = 8;

}  // namespace

std::string PermissionName(Wire::Backend::Permission permission) {
    return permission == Wire::Backend::Permission::Public ? "Public" : "Private";
}

Wire::Backend::LoginReply Accounts::Login(const Wire::Backend::LoginRequest& login, const Request& request) {
    const bool byDevice = !login.deviceId.empty();
    const std::string kind = byDevice ? "device" : "custom";
    const std::string credential = Secrets::Hash(kind + ":" + (byDevice ? login.deviceId : login.customId));
    const std::string token = Secrets::MakeToken();
    const std::int64_t now = clock.Now();

    Wire::Backend::LoginReply reply{.token = token};
    // Where each statement is a round to the store and back (PostgreSQL), a known account's login is one statement
    // committed alone: its session is added from the credential's row, and the count of its sessions comes with it.
    // Elsewhere most logins find the account on the reader, without waiting for a commit.
    const bool inOneRound = database.Kind() == "PostgreSQL";
    const std::int64_t kept = Sessions::kSessionsKept;
    std::optional<SqlValue> known;
    std::optional<std::int64_t> heldBefore;
    if (inOneRound) {
        // The count is of the state before the statement, without the session that it adds. Every login leaves its
        // player at most `kept` sessions, so it counts a few rows of the index; bounded by a LIMIT, PostgreSQL's
        // planner would take a scan of the whole table for them.
        if (const std::vector<SqlRow> added = database.WriteOne(
                "INSERT INTO session (token_hash, player_id, issued_at, used_at) "
                "SELECT CAST(? AS TEXT), player_id, CAST(? AS BIGINT), CAST(? AS BIGINT) FROM credential WHERE hash = "
                "? "
                "RETURNING player_id, (SELECT COUNT(*) FROM session AS s WHERE s.player_id = session.player_id)",
                {Secrets::Hash(token), now, now, credential});
            !added.empty()) {
            known = added[0][0];
            heldBefore = AsInt(added[0][1]) + 1;
        }
    } else if (const std::vector<SqlRow> rows =
                   database.ReadOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
               !rows.empty()) {
        known = rows[0][0];
    }
    const auto trim = [&](Sql& sql) {
        sql.Execute(
            "DELETE FROM session WHERE player_id = ? AND token_hash NOT IN "
            "(SELECT token_hash FROM session WHERE player_id = ? ORDER BY issued_at DESC, token_hash LIMIT ?)",
            {reply.playerId, reply.playerId, kept});
    };
    if (heldBefore) {
        reply.playerId = AsText(*known);
        // The session is kept already, and the login holds: a store that fails to trim the oldest costs it nothing,
        // and the player's next login trims them.
        if (*heldBefore > kept) {
            try {
                database.Transact(trim);
            } catch (const StoreError& failure) {
                Engine::Log::Warning(std::string("A login's oldest sessions were not trimmed: ") + failure.what());
            }
        }
    } else {
        database.Transact([&](Sql& sql) {
            std::optional<SqlValue> player = known;
            std::optional<std::int64_t> held;
            if (!player)
                player = sql.QueryOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
            if (!player) {
                if (!login.createAccount)
                    throw Refusal(404, Code::kNotFound, "No such account");
                creations.Count(request, clock);
                const std::string id = Secrets::MakeHexId(kPlayerIdBytes);
                sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, ?, ?)", {id, now, now});
                // Another server on the same store may have made the account a moment ago; its account holds.
                sql.Execute(
                    "INSERT INTO credential (hash, kind, player_id) VALUES (?, ?, ?) ON CONFLICT (hash) DO NOTHING",
                    {credential, kind, id});
                player = sql.QueryOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
                reply.newlyCreated = player && AsText(*player) == id;
                if (!reply.newlyCreated)
                    sql.Execute("DELETE FROM player WHERE id = ?", {id});
            }
            reply.playerId = AsText(*player);
            if (!held) {
                sql.Execute("INSERT INTO session (token_hash, player_id, issued_at, used_at) VALUES (?, ?, ?, ?)",
                            {Secrets::Hash(token), reply.playerId, now, now});
                // Most players hold fewer sessions than are kept: counting them through the index costs less than the
                // search for the oldest.
                held = AsInt(
                    *sql.QueryOne("SELECT COUNT(*) FROM (SELECT 1 FROM session WHERE player_id = ? LIMIT ?) AS held",
                                  {reply.playerId, kept + 1}));
            }
            if (*held > kept)
                trim(sql);
        });
    }
    if (!login.wantUserData)
        return reply;
    for (const SqlRow& row :
         database.ReadOne("SELECT key, value, permission FROM user_data WHERE player_id = ?", {reply.playerId})) {
        reply.userData[AsText(row[0])] = {
            .value = AsText(row[1]),
            .permission = AsText(row[2]) == PermissionName(Wire::Backend::Permission::Public)
                              ? Wire::Backend::Permission::Public
                              : Wire::Backend::Permission::Private};
    }
    return reply;
}

}  // namespace Server
