#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/Gathering.h"
#include "server/store/Database.h"

namespace Server {

/// Known players' logins on a store that commits each statement alone, gathered: while a few statements of them are
/// on their way, the logins that come meanwhile wait and go together in the next, one statement and one commit for
/// them all. Each adds its session and reads the player's user data; the store removes the player's oldest sessions
/// past those kept.
class LoginBatches {
public:
    /// The most logins that one statement carries, and the statements on their way at once.
    static constexpr std::size_t kMostInOne = 64;
    static constexpr int kAtOnce = 2;

    struct Login {
        std::string tokenHash;
        std::string credential;
        std::int64_t at = 0;
    };
    struct Stored {
        std::string playerId;
        /// The player's user data as it stood before the login: key, value and permission.
        std::vector<SqlRow> userData;
    };

    explicit LoginBatches(Database& database) : database(database), gathering(kAtOnce) {}

    /// Stores `login` with those that wait beside it, and gives its player, or none where no account has its
    /// credential (nothing is stored then). Throws the store's `StoreError` where its statement failed.
    std::optional<Stored> Store(const Login& login);

private:
    struct Waiting {
        const Login* login;
        std::optional<Stored> stored;
        std::exception_ptr failure;
        bool done = false;
        std::condition_variable woken;
    };

    void Run(const std::vector<Waiting*>& batch);

    Database& database;
    Gathering<Waiting> gathering;
};

}  // namespace Server
