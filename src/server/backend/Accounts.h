#pragma once

#include <cstdint>
#include <string>

#include "server/Clock.h"
#include "server/backend/LoginBatches.h"
#include "server/http/Sessions.h"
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

    Accounts(Database& database, const Clock& clock)
        : database(database),
          clock(clock),
          batches(database),
          logins(database, clock,
                 {.table = "session",
                  .accountColumn = "player_id",
                  .token = Wire::Backend::kToken,
                  .refusal = "Not logged in"}) {}

    /// Throws `Refusal`: 404 for an unknown account that may not be made, 429 for too many made from one address.
    Wire::Backend::LoginReply Login(const Wire::Backend::LoginRequest& login, const Request& request);
    /// The check of the logins' tokens, which gives the player whose token a request bears.
    const SessionCheck& Logins() const { return logins; }
    /// Counts the accounts made in `counters`, which every node shares; before the first login.
    void ShareLimitsThrough(SharedCounters& counters) { creations.ShareThrough(counters, "accounts"); }

private:
    Database& database;
    const Clock& clock;
    CreationLimit creations;
    LoginBatches batches;
    SessionCheck logins;
};

}  // namespace Server
