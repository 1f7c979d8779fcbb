#include "server/backend/Accounts.h"

#include <string>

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
    const auto fill = [&](const std::vector<SqlRow>& rows) {
        for (const SqlRow& row : rows) {
            reply.userData[AsText(row[0])] = {
                .value = AsText(row[1]),
                .permission = AsText(row[2]) == PermissionName(Wire::Backend::Permission::Public)
                                  ? Wire::Backend::Permission::Public
                                  : Wire::Backend::Permission::Private};
        }
    };
    // Where each statement is a round to the store and back and each commit its own (PostgreSQL), a known account's
    // login goes with the others of the moment in one statement: its session, the trim of its oldest and the read of
    // its user data. Elsewhere most logins find the account on the reader, without waiting for a commit.
    std::optional<SqlValue> known;
    if (database.Kind() == "PostgreSQL") {
        if (std::optional<LoginBatches::Stored> stored =
                batches.Store({.tokenHash = Secrets::Hash(token), .credential = credential, .at = now})) {
            reply.playerId = std::move(stored->playerId);
            if (login.wantUserData)
                fill(stored->userData);
            return reply;
        }
    } else if (const std::vector<SqlRow> rows =
                   database.ReadOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
               !rows.empty()) {
        known = rows[0][0];
    }
    const std::int64_t kept = Sessions::kSessionsKept;
    database.Transact([&](Sql& sql) {
        std::optional<SqlValue> player = known;
        if (!player)
            player = sql.QueryOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
        if (!player) {
            if (!login.createAccount)
                throw Refusal(404, Code::kNotFound, "No such account");
            creations.Count(request, clock);
            const std::string id = Secrets::MakeHexId(kPlayerIdBytes);
            sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, ?, ?)", {id, now, now});
            // Another server on the same store may have made the account a moment ago; its account holds.
            sql.Execute("INSERT INTO credential (hash, kind, player_id) VALUES (?, ?, ?) ON CONFLICT (hash) DO NOTHING",
                        {credential, kind, id});
            player = sql.QueryOne("SELECT player_id FROM credential WHERE hash = ?", {credential});
            reply.newlyCreated = player && AsText(*player) == id;
            if (!reply.newlyCreated)
                sql.Execute("DELETE FROM player WHERE id = ?", {id});
        }
        reply.playerId = AsText(*player);
        sql.Execute("INSERT INTO session (token_hash, player_id, issued_at, used_at) VALUES (?, ?, ?, ?)",
                    {Secrets::Hash(token), reply.playerId, now, now});
        // Most players hold fewer sessions than are kept: counting them through the index costs less than the
        // search for the oldest. On PostgreSQL the store removed the oldest as it added the session, and none is
        // found here.
        const std::int64_t held =
            AsInt(*sql.QueryOne("SELECT COUNT(*) FROM (SELECT 1 FROM session WHERE player_id = ? LIMIT ?) AS held",
                                {reply.playerId, kept + 1}));
        if (held > kept) {
            sql.Execute(
                "DELETE FROM session WHERE player_id = ? AND token_hash NOT IN "
                "(SELECT token_hash FROM session WHERE player_id = ? ORDER BY issued_at DESC, token_hash LIMIT ?)",
                {reply.playerId, reply.playerId, kept});
        }
    });
    if (!login.wantUserData)
        return reply;
    fill(database.ReadOne("SELECT key, value, permission FROM user_data WHERE player_id = ?", {reply.playerId}));
    return reply;
}

}  // namespace Server
