#pragma once

#include <cstdint>
#include <string>

#include "server/Clock.h"
#include "server/Sessions.h"
#include "wire/Backend.h"

namespace Server {

class Database;
struct Request;

/// How the store writes a player's data permission.
std::string PermissionName(Wire::Backend::Permission permission);

/// The players' accounts and the sessions that their logins open.
///
/// A device proves itself by its key, which the server keeps only as a hash. A login gives a random token, likewise
/// kept only as a hash. A token lapses 30 days after its last use or 90 days after it was issued, and a player keeps at
/// most five sessions.
class Accounts {
public:
    static constexpr int kCreationsPerHour = CreationLimit::kPerHour;

    Accounts(Database& database, const Clock& clock) : database(database), clock(clock) {}

    /// Throws `Refusal`: 404 for an unknown account that may not be made, 429 for too many made from one address.
    Wire::Backend::LoginReply Login(const Wire::Backend::LoginRequest& login, const Request& request);
    /// The player whose token the request bears; throws a 401 `Refusal` for a missing, unknown or lapsed one.
    std::string Authenticate(const Request& request);
    /// Counts the accounts made in `counters`, which every node shares; before the first login.
    void ShareLimitsThrough(SharedCounters& counters) { creations.ShareThrough(counters, "accounts"); }

private:
    Database& database;
    const Clock& clock;
    CreationLimit creations;
};

}  // namespace Server
