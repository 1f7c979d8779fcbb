#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/Clock.h"
#include "wire/Backend.h"

namespace Server {

class Database;
struct Request;

/// The players' accounts and the sessions that their logins open.
///
/// A device proves itself by its key, which the server keeps only as a hash. A login gives a random token, likewise
/// kept only as a hash. A token lapses 30 days after its last use or 90 days after it was issued, and a player keeps at
/// most five sessions.
class Accounts {
public:
    static constexpr std::int64_t kUnusedLapse = 30LL * 24 * 3600 * 1000;
    static constexpr std::int64_t kIssuedLapse = 90LL * 24 * 3600 * 1000;
    static constexpr std::int64_t kUseStampInterval = 60'000;
    static constexpr int kSessionsKept = 5;
    static constexpr int kCreationsPerHour = 30;

    Accounts(Database& database, const Clock& clock) : database(database), clock(clock) {}

    /// Throws `Refusal`: 404 for an unknown account that may not be made, 429 for too many made from one address.
    Wire::Backend::LoginReply Login(const Wire::Backend::LoginRequest& login, const Request& request);
    /// The player whose token the request bears; throws a 401 `Refusal` for a missing, unknown or lapsed one.
    std::string Authenticate(const Request& request);

private:
    void CountCreation(const Request& request);

    Database& database;
    const Clock& clock;
    std::mutex creationMutex;
    /// Accounts made in the current hour, by address.
    std::map<std::string, int> creations;
    std::int64_t creationHour = -1;
};

}  // namespace Server
