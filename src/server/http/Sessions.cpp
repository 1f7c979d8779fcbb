/*
 * Checks bearer tokens against the store and limits how many accounts one address makes in an
 * hour. Authenticate takes the token from the header, hashes it, looks the hash up and gives the
 * account in the row, dropping or stamping that row on the way. Refusals are thrown, and
 * Router::Handle turns them into error replies when they come from a route.
 */
#include "server/http/Sessions.h"

#include "server/Secrets.h"
#include "server/http/Router.h"
#include "server/nodes/Counters.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace Server {

namespace Code = Wire::Backend::Code;

std::string_view Sessions::BearerToken(const Request& request, const Wire::TextRule& rule) {
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view header = request.authorization;
    if (!header.starts_with(kBearer))
        throw Refusal(401, Code::kNotLoggedIn, "Not logged in");
    const std::string_view token = header.substr(kBearer.size());
    try {
        Wire::Check("token", token, rule);
    } catch (const Wire::Invalid&) {
        // Turned into a 401 here, as Router::Handle would answer a Wire::Invalid with a 400.
        throw Refusal(401, Code::kNotLoggedIn, "Not logged in");
    }
    return token;
}

// The text behind kind.refusal and the rule behind kind.token are not copied, so both must outlive
// the check.
SessionCheck::SessionCheck(Database& database, const Clock& clock, const Kind& kind)
    : database(database),
      clock(clock),
      refusal(kind.refusal),
      token(kind.token),
      // The table and the column are the server's own names, never a request's.
      find("SELECT " + std::string(kind.accountColumn) + ", issued_at, used_at FROM " + std::string(kind.table) +
           " WHERE token_hash = ?"),
      drop("DELETE FROM " + std::string(kind.table) + " WHERE token_hash = ?"),
      stamp("UPDATE " + std::string(kind.table) + " SET used_at = ? WHERE token_hash = ?") {}

std::string SessionCheck::Authenticate(const Request& request) const {
    const std::string hash = Secrets::Hash(Sessions::BearerToken(request, token));
    const std::int64_t now = clock.Now();
    const std::vector<SqlRow> rows = database.ReadOne(find, {hash});
    if (rows.empty())
        throw Refusal(401, Code::kNotLoggedIn, std::string(refusal));
    const std::int64_t issued = AsInt(rows[0][1]);
    const std::int64_t used = AsInt(rows[0][2]);
    if (Sessions::Lapsed(now, issued, used)) {
        database.Transact([&](Sql& sql) { sql.Execute(drop, {hash}); });
        throw Refusal(401, Code::kNotLoggedIn, std::string(refusal));
    }
    // A token used 59,999 ms after its last stamp causes no write and one used 60,000 ms after it
    // does, so used_at may lag the real last use by almost a minute.
    if (now - used >= Sessions::kUseStampInterval)
        database.Transact([&](Sql& sql) { sql.Execute(stamp, {now, hash}); });
    return AsText(rows[0][0]);
}

void CreationLimit::Count(const Request& request, const Clock& clock) {
    if (request.fromLoopback)
        return;
    const std::int64_t now = clock.Now() / std::int64_t{3'600'000};
    if (shared) {
        const std::string key = sharedKind + ":" + std::to_string(now) + ":" + request.remote;
        if (shared->Add(key, std::chrono::hours(1)) > kPerHour)
            throw Refusal(429, Code::kTooMany, "Too many accounts made from this address");
        return;
    }
    const std::scoped_lock lock(mutex);
    if (now != hour) {
        creations.clear();
        hour = now;
    }
    // The count rises before the comparison, so refused attempts count too: the 30th in an hour
    // passes and the 31st throws.
    if (++creations[request.remote] > kPerHour)
        throw Refusal(429, Code::kTooMany, "Too many accounts made from this address");
}

}  // namespace Server
