#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

/// The store in one SQLite file, in WAL mode with every commit synced. Statements are prepared once and kept.
///
/// Transactions from many threads are committed together: whoever arrives while a commit is under way waits, and the
/// next caller commits all that waited in one transaction, each in a savepoint of its own. One sync then serves many
/// writes, and each still succeeds or fails alone. The log of writes is copied into the file by a thread of its own,
/// once a second, so that no write waits for that copy; only a log past `kLogBound` makes the writers wait for it.
class SqliteDatabase final : public Database {
public:
    /// The size past which the log of writes is copied back and begun again even while writes go on.
    static constexpr std::int64_t kLogBound = std::int64_t{64} << 20;
    static constexpr std::int64_t kPageBytes = 4096;

    /// Throws `StoreError` for a store that is damaged, or an empty file where one was kept.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Transact(const std::function<void(Sql&)>& work) override;
    /// On a connection of its own, so that reading never waits for a commit.
    void Read(const std::function<void(Sql&)>& work) override;
    std::vector<SqlRow> ReadOne(std::string_view statement, std::initializer_list<SqlValue> parameters) override;
    std::string_view Kind() const override { return "SQLite"; }
    /// Also fails where the file is no longer at its path: a folder removed or unmounted under the server.
    void Check() override;
    std::optional<std::uint64_t> LogBytes() const override;
    /// With SQLite's online backup, which writers do not wait for; the copy is readable by its owner alone and
    /// appears whole or not at all.
    void Backup(const std::string& file) override;

private:
    class Statements;

    struct Waiting {
        enum State { kQueued, kLeads, kDone };
        const std::function<void(Sql&)>* work = nullptr;
        std::exception_ptr failure;
        /// Set by the leader of the commit before, which wakes the waiter once, with no lock to take on waking.
        std::atomic<int> state = kQueued;
    };

    void Run(const char* statement);
    /// Makes the schema, or upgrades a store of an earlier version to this one, in the transaction of `sql`.
    void PrepareSchema(Sql& sql, const std::string& path);
    void CommitTogether(const std::vector<Waiting*>& batch);
    /// Commits what waits in the queue, then hands the lead to the first that came since, and wakes each of the batch.
    void Lead();
    /// Copies the whole log into the file, so that the next commit writes the log from its start again; called by the
    /// leader of the commits, between two.
    void CutLog();

    std::string path;
    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    std::mutex mutex;
    std::vector<Waiting*> queue;
    /// Whether a caller leads the commits now; those that come meanwhile wait in the queue for its word.
    bool committing = false;
    /// The pages in the log after the last commit; only the leader of the commits reads it.
    std::int64_t logPages = 0;
    void Checkpoint();

    sqlite3* reader = nullptr;
    std::unique_ptr<Statements> readStatements;
    std::mutex readMutex;
    sqlite3* checkpointer = nullptr;
    std::mutex checkpointMutex;
    std::condition_variable checkpointWoken;
    bool stopping = false;
    std::thread checkpoints;
};

}  // namespace Server
