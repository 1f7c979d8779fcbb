#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/backend/Gathering.h"

namespace Server {

class Database;

/// Writes of players' user data on a store that commits each statement alone, gathered: while a few statements of them
/// are on their way, the writes that come meanwhile wait and go together in the next, one statement and one commit for
/// them all. Each write is taken or refused on its own: one that would leave its player more keys than are kept changes
/// nothing, and the others of its statement stand. A write whose player's data another server wrote while its statement
/// was on its way is left for its caller to make again in a transaction of its own.
class WriteBatches {
public:
    /// The most writes that one statement carries, and the statements on their way at once.
    static constexpr std::size_t kMostInOne = 64;
    static constexpr int kAtOnce = 2;
    /// The values that one statement carries at most, in bytes, past its first write.
    static constexpr std::size_t kMostBytesInOne = std::size_t{4} << 20;

    struct Write {
        std::string player;
        /// Each key with its value; a key without a value is kept holding the empty text.
        const std::map<std::string, std::optional<std::string>>* data = nullptr;
        std::string permission;
        std::int64_t at = 0;
    };

    /// What became of a write.
    struct Stored {
        /// The player's data version after it; none where nothing of it was stored.
        std::optional<std::int64_t> version;
        /// Whether it was not stored because another writer of the player's data committed after its statement counted
        /// the player's keys, so that the count may have been short; else a write without a version would leave more
        /// keys than are kept.
        bool overtaken = false;
    };

    WriteBatches(Database& database, std::int64_t keysKept);

    /// Stores `write` with those that wait beside it. Throws the store's `StoreError` where its statement failed, or
    /// where the player has no row.
    Stored Store(const Write& write);

    /// The writes that wait for a statement now.
    std::size_t Queued();

private:
    struct Waiting {
        const Write* write;
        std::size_t bytes = 0;
        std::optional<std::int64_t> version;
        bool overtaken = false;
        std::exception_ptr failure;
        bool done = false;
        std::condition_variable woken;
    };

    /// Takes from the queue the oldest writes that may go together: one for each player, and none of a player whose
    /// write is on its way, so that statements never wait for each other's rows.
    std::vector<Waiting*> TakeBatch(std::vector<Waiting*>& queue);
    void Run(const std::vector<Waiting*>& batch);

    Database& database;
    const std::string statement;
    /// The players whose writes are on their way, which the gathering's lock guards.
    std::set<std::string> writing;
    Gathering<Waiting> gathering;
};

}  // namespace Server
