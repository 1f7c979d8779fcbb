#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/Clock.h"
#include "server/store/Database.h"
#include "wire/Fields.h"

namespace Server {

class Database;
struct Request;
class SharedCounters;

/// The rules that the tokens of logins and sign-ins share: a token lapses 30 days after its last use or 90 days after
/// it was issued, its last use is stamped at most once a minute, and an account keeps at most five sessions.
namespace Sessions {

inline constexpr std::int64_t kUnusedLapse = 30LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kIssuedLapse = 90LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kUseStampInterval = 60'000;
inline constexpr int kSessionsKept = Server::kSessionsKept;

/// The token that the request's `Authorization` header bears; throws a 401 `Refusal` for none or one of another shape.
std::string_view BearerToken(const Request& request, const Wire::TextRule& rule);

inline bool Lapsed(std::int64_t now, std::int64_t issued, std::int64_t used) {
    return now - used > kUnusedLapse || now - issued > kIssuedLapse;
}

}  // namespace Sessions

/// Proves who a request comes from by the bearer token of one kind of session, kept as a hash in a table of its own:
/// the check that every private route of that kind passes before its handler runs. A lapsed token is dropped; a used
/// one is stamped. Any thread may check.
class SessionCheck {
public:
    /// Where one kind of session is kept, and how its refusal reads.
    struct Kind {
        /// The table, with the columns `token_hash`, `issued_at`, `used_at` and the account's.
        std::string_view table;
        std::string_view accountColumn;
        const Wire::TextRule& token;
        /// The reason of the 401 for an unknown or lapsed token.
        std::string_view refusal;
    };

    SessionCheck(Database& database, const Clock& clock, const Kind& kind);

    /// The account whose token the request bears; throws a 401 `Refusal` for a missing, unknown or lapsed one.
    std::string Authenticate(const Request& request) const;

private:
    Database& database;
    const Clock& clock;
    std::string_view refusal;
    const Wire::TextRule& token;
    std::string find;
    std::string drop;
    std::string stamp;
};

/// Counts the accounts made from each address in the current hour, and refuses one too many. Loopback is exempt. Any
/// thread may count.
class CreationLimit {
public:
    static constexpr int kPerHour = 30;

    /// Throws a 429 `Refusal` past the limit.
    void Count(const Request& request, const Clock& clock);
    /// Counts in `counters`, shared by every node, under `kind`; before the first count.
    void ShareThrough(SharedCounters& counters, std::string kind) {
        shared = &counters;
        sharedKind = std::move(kind);
    }

private:
    SharedCounters* shared = nullptr;
    std::string sharedKind;
    std::mutex mutex;
    std::map<std::string, int> creations;
    std::int64_t hour = -1;
};

}  // namespace Server
