#include "server/store/SqliteDatabase.h"

#include <linux/futex.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <span>
#include <utility>

#include "engine/base/Log.h"

namespace Server {

namespace {

/// PostgreSQL's "C" order is SQLite's byte order; naming it alike keeps one schema.
int CompareBytes(void*, int leftLength, const void* left, int rightLength, const void* right) {
    const int common = std::memcmp(left, right, static_cast<std::size_t>(std::min(leftLength, rightLength)));
    return common != 0 ? common : leftLength - rightLength;
}

/// Sleeps while `state` holds `value`. Straight on the kernel's wait, without the spins and yields of a wait of the
/// standard library, which cost a login a twentieth of its time where dozens of callers share one core.
void SleepWhile(std::atomic<int>& state, int value) {
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    while (state.load(std::memory_order_acquire) == value)
        syscall(SYS_futex, reinterpret_cast<int*>(&state), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

/// SQLite counts the memory it holds under a lock of the whole process on each of its allocations, for figures that the
/// server never reads. Set before its first use, at the program's start, while one thread runs; where SQLite was
/// started already, it refuses the setting and counts as before.
[[maybe_unused]] const bool kUncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

/// Wakes the one caller that sleeps on `state`, if any.
void WakeOne(std::atomic<int>& state) {
    syscall(SYS_futex, reinterpret_cast<int*>(&state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace

class SqliteDatabase::Statements final : public Sql {
public:
    explicit Statements(sqlite3* db) : db(db) {}
    ~Statements() override {
        for (auto& [text, statement] : prepared)
            sqlite3_finalize(statement);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    std::vector<SqlRow> Query(std::string_view text, std::initializer_list<SqlValue> parameters) override {
        sqlite3_stmt* statement = Bind(text, parameters);
        std::vector<SqlRow> rows;
        while (Step(statement)) {
            SqlRow& row = rows.emplace_back();
            const int columns = sqlite3_column_count(statement);
            row.reserve(static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i)
                row.push_back(Column(statement, i));
        }
        return rows;
    }

    std::int64_t Execute(std::string_view text, std::initializer_list<SqlValue> parameters) override {
        sqlite3_stmt* statement = Bind(text, parameters);
        while (Step(statement)) {
        }
        return sqlite3_changes64(db);
    }

    std::int64_t ExecuteList(std::string_view text, const std::vector<SqlValue>& parameters) override {
        sqlite3_stmt* statement = Bind(text, parameters);
        while (Step(statement)) {
        }
        return sqlite3_changes64(db);
    }

    /// Runs a statement that gives no rows and takes no values, such as those that begin and end a transaction.
    void Run(std::string_view text) {
        sqlite3_stmt* statement = Prepared(text);
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW)
            throw StoreError(std::string("SQLite failed: ") + sqlite3_errmsg(db));
    }

private:
    /// The statement of a text, prepared the first time it is asked for. A text seen before costs one lookup, and
    /// nothing is copied for it.
    sqlite3_stmt* Prepared(std::string_view text) {
        if (const auto found = prepared.find(text); found != prepared.end())
            return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            throw StoreError(std::string("SQLite could not prepare a statement: ") + sqlite3_errmsg(db));
        }
        prepared.emplace(std::string(text), statement);
        return statement;
    }

    sqlite3_stmt* Bind(std::string_view text, std::span<const SqlValue> parameters) {
        sqlite3_stmt* statement = Prepared(text);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        int index = 1;
        for (const SqlValue& parameter : parameters) {
            if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
                sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* value = std::get_if<std::string>(&parameter)) {
                // The values outlive every step of the statement: the next use binds afresh before it steps.
                sqlite3_bind_text64(statement, index, value->data(), value->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                sqlite3_bind_null(statement, index);
            }
            ++index;
        }
        return statement;
    }

    bool Step(sqlite3_stmt* statement) {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw StoreError(std::string("SQLite failed: ") + sqlite3_errmsg(db));
    }

    static SqlValue Column(sqlite3_stmt* statement, int i) {
        switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: return nullptr;
            case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, i)};
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
            }
        }
    }

    sqlite3* db;
    std::map<std::string, sqlite3_stmt*, std::less<>> prepared;
};

namespace {

void RunOn(sqlite3* db, const char* statement) {
    char* error = nullptr;
    if (sqlite3_exec(db, statement, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        throw StoreError("SQLite failed: " + reason);
    }
}

/// Refuses a store that cannot be trusted, before anything is written into it: an empty file where a store was kept
/// (SQLite would silently begin a new one), or one whose pages do not read.
void CheckStore(sqlite3* db, const std::string& path) {
    sqlite3_stmt* check = nullptr;
    std::string verdict = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        throw StoreError("The store " + path + " is damaged (" + verdict +
                         "). Stop every server on it, restore the last backup into its place, and start again");
    }
}

/// The page cache of each connection, in KiB. The writer's stays modest: at 64 MiB its walks of the cache took a
/// twelfth of a login, which adds rows (not of a write of user data, which changes them in place), while at 2 MiB a
/// write read its pages from the disk's cache. The reader keeps the boards' pages of a million players at hand.
constexpr int kWriterCacheKiB = 8192;
constexpr int kReaderCacheKiB = 65536;

sqlite3* Open(const std::string& path, int cacheKiB = kWriterCacheKiB) {
    std::error_code error;
    if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) == 0 && !error) {
        throw StoreError("The store " + path +
                         " is an empty file where a store was kept. Restore the last backup into its place, or remove "
                         "the file to begin a new, empty store");
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("Could not open the store " + path + ": " + reason);
    }
    sqlite3_create_collation(db, "C", SQLITE_UTF8, nullptr, CompareBytes);
    sqlite3_busy_timeout(db, 5000);
    try {
        CheckStore(db, path);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    RunOn(db, "PRAGMA journal_mode=WAL");
    RunOn(db, ("PRAGMA journal_size_limit=" + std::to_string(SqliteDatabase::kLogBound)).c_str());
    RunOn(db, "PRAGMA synchronous=FULL");
    RunOn(db, "PRAGMA foreign_keys=ON");
    RunOn(db, ("PRAGMA cache_size=-" + std::to_string(cacheKiB)).c_str());
    return db;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path)
    : path(path), db(Open(path)), statements(std::make_unique<Statements>(db)) {
    try {
        Transact([&](Sql& sql) { PrepareSchema(sql, path); });
        // Checked once: the other connections open the same file.
        reader = Open(path, kReaderCacheKiB);
        readStatements = std::make_unique<Statements>(reader);
        RunOn(db, "PRAGMA wal_autocheckpoint=0");
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<SqliteDatabase*>(self)->logPages = pages;
                return SQLITE_OK;
            },
            this);
        checkpointer = Open(path);
    } catch (...) {
        // A store refused at its opening keeps none of its connections open.
        readStatements.reset();
        sqlite3_close(reader);
        statements.reset();
        sqlite3_close(db);
        throw;
    }
    checkpoints = std::thread([this] { Checkpoint(); });
}

void SqliteDatabase::Checkpoint() {
    std::unique_lock lock(checkpointMutex);
    while (!stopping) {
        checkpointWoken.wait_for(lock, std::chrono::seconds(1));
        // A passive copy waits for no writer and no reader; what it cannot copy yet, the next one does.
        sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

SqliteDatabase::~SqliteDatabase() {
    {
        const std::scoped_lock lock(checkpointMutex);
        stopping = true;
    }
    checkpointWoken.notify_one();
    checkpoints.join();
    sqlite3_close(checkpointer);
    readStatements.reset();
    sqlite3_close(reader);
    statements.reset();
    sqlite3_close(db);
}

namespace {

/// The shared schema, its texts ordered by SQLite's own byte order, which every reader of the file knows.
std::string SqliteSchema() {
    // A player's sessions oldest first: its few rows are read whole and sorted, and an index that also held their
    // tokens, as PostgreSQL's does, would write more of its pages at every login.
    std::string schema = std::string(Schema()) +
                         "CREATE INDEX IF NOT EXISTS session_by_player ON session (player_id, issued_at);\n"
                         "CREATE INDEX IF NOT EXISTS gs_session_by_account ON gs_session (account_id, issued_at);\n";
    const std::string_view named = R"(COLLATE "C")";
    for (std::size_t at = schema.find(named); at != std::string::npos; at = schema.find(named, at))
        schema.replace(at, named.size(), "COLLATE BINARY");
    return schema;
}

bool HasTable(Sql& sql, std::string_view name) {
    return AsInt(*sql.QueryOne("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                               {std::string(name)})) > 0;
}

}  // namespace

void SqliteDatabase::PrepareSchema(Sql& sql, const std::string& path) {
    std::int64_t found = HasTable(sql, "player") ? 1 : kSchemaVersion;
    if (HasTable(sql, "schema_version")) {
        if (const std::optional<std::int64_t> kept = ReadSchemaVersion(sql))
            found = *kept;
    }
    CheckSchemaVersion(found, path);
    if (found < 2) {
        // Version 1 ordered texts by a collation of the server's own, named "C", that no other reader of the file
        // knows. It orders bytes as SQLite's BINARY does, so only the schema's words change, and no page: the schema
        // is rewritten in place, then checked whole.
        const std::int64_t cookie = AsInt(*sql.QueryOne("PRAGMA schema_version", {}));
        Run("PRAGMA writable_schema=ON");
        sql.Execute(R"(UPDATE sqlite_master SET sql = replace(sql, 'COLLATE "C"', 'COLLATE BINARY'))"
                    R"( WHERE sql LIKE '%COLLATE "C"%')",
                    {});
        Run(("PRAGMA schema_version=" + std::to_string(cookie + 1)).c_str());
        Run("PRAGMA writable_schema=OFF");
        const std::vector<SqlRow> problems = sql.Query("PRAGMA integrity_check", {});
        if (problems.size() != 1 || AsText(problems[0][0]) != "ok")
            throw StoreError("The store " + path + " did not check whole after its upgrade; it is left as it was");
    }
    UpgradeColumns(sql, found, [&](std::string_view table, std::string_view column) {
        return AsInt(*sql.QueryOne("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?",
                                   {std::string(table), std::string(column)})) > 0;
    });
    Run(SqliteSchema().c_str());
    MarkSchemaVersion(sql);
    if (found < kSchemaVersion) {
        Engine::Log::Info("Upgraded the store from schema version " + std::to_string(found) + " to " +
                          std::to_string(kSchemaVersion));
    }
}

void SqliteDatabase::Check() {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw StoreError("The store's file " + path + " is gone");
    Database::Check();
}

std::optional<std::uint64_t> SqliteDatabase::LogBytes() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path + "-wal", error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

void SqliteDatabase::Backup(const std::string& file) {
    if (std::filesystem::exists(file))
        throw StoreError("The backup " + file + " exists already; name a new file");
    const std::string partial = file + ".partial";
    std::filesystem::remove(partial);
    sqlite3* copy = nullptr;
    const auto fail = [&](const std::string& reason) {
        sqlite3_close(copy);
        std::filesystem::remove(partial);
        throw StoreError("The backup failed: " + reason);
    };
    if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(copy ? sqlite3_errmsg(copy) : "out of memory");
    std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", checkpointer, "main");
    if (!backup)
        fail(sqlite3_errmsg(copy));
    int result = SQLITE_OK;
    {
        // The checkpoints' connection serves the copy; they wait meanwhile.
        const std::scoped_lock lock(checkpointMutex);
        // In one step, which reads one snapshot: in WAL mode the writers go on meanwhile, where a copy in parts
        // would start again after each of their commits.
        do {
            result = sqlite3_backup_step(backup, -1);
            if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
    }
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        fail(sqlite3_errstr(result));
    // The copy is a file of its own: no log beside it.
    char* error = nullptr;
    if (sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        fail(reason);
    }
    sqlite3_close(copy);
    std::filesystem::rename(partial, file);
}

void SqliteDatabase::Run(const char* statement) {
    RunOn(db, statement);
}

void SqliteDatabase::Read(const std::function<void(Sql&)>& work) {
    const std::scoped_lock lock(readMutex);
    readStatements->Run("BEGIN");
    try {
        work(*readStatements);
        readStatements->Run("COMMIT");
    } catch (...) {
        sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<SqlRow> SqliteDatabase::ReadOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
    // A statement outside a transaction reads one snapshot of its own.
    const std::scoped_lock lock(readMutex);
    return readStatements->Query(statement, parameters);
}

void SqliteDatabase::Transact(const std::function<void(Sql&)>& work) {
    Waiting mine{.work = &work};
    {
        const std::scoped_lock lock(mutex);
        queue.push_back(&mine);
        // Whoever arrives during a commit joins the next one; whoever finds none under way leads.
        if (!committing) {
            committing = true;
            mine.state.store(Waiting::kLeads, std::memory_order_relaxed);
        }
    }
    for (;;) {
        const int state = mine.state.load(std::memory_order_acquire);
        if (state == Waiting::kDone)
            break;
        if (state == Waiting::kQueued) {
            SleepWhile(mine.state, Waiting::kQueued);
            continue;
        }
        Lead();
    }
    if (mine.failure)
        std::rethrow_exception(mine.failure);
}

void SqliteDatabase::Lead() {
    // This caller commits whatever waits now, its own work among it, in one transaction.
    std::vector<Waiting*> batch;
    {
        const std::scoped_lock lock(mutex);
        batch = std::exchange(queue, {});
    }
    CommitTogether(batch);
    if (logPages * kPageBytes > kLogBound)
        CutLog();
    Waiting* next = nullptr;
    {
        const std::scoped_lock lock(mutex);
        if (queue.empty())
            committing = false;
        else
            next = queue.front();
    }
    // The next leader first, so that the next commit begins while this one's callers answer. Each waiter is woken once,
    // and takes no lock on waking. A waiter may be gone as soon as it reads that it is done: the wake after that only
    // names the address, and whatever waits there later checks its own state again when woken.
    if (next) {
        next->state.store(Waiting::kLeads, std::memory_order_release);
        WakeOne(next->state);
    }
    for (Waiting* each : batch) {
        std::atomic<int>& state = each->state;
        state.store(Waiting::kDone, std::memory_order_release);
        WakeOne(state);
    }
}

void SqliteDatabase::CutLog() {
    // Under writes that never pause, the passive copies never reach the end of the log, and it only grows. Here no
    // write can begin, so the copy waits only for the readers of the moment, copies all, and the next commit writes the
    // log again from its start. The file keeps its size: a log cut to nothing would grow again at every commit after,
    // and each of their syncs would then also write where the file system keeps the file's new blocks and its size.
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK)
        logPages = 0;
}

void SqliteDatabase::CommitTogether(const std::vector<Waiting*>& batch) {
    try {
        statements->Run("BEGIN IMMEDIATE");
    } catch (...) {
        for (Waiting* each : batch)
            each->failure = std::current_exception();
        return;
    }
    for (Waiting* each : batch) {
        // A savepoint for each, so that one that throws takes back only its own statements.
        statements->Run("SAVEPOINT one");
        try {
            (*each->work)(*statements);
            statements->Run("RELEASE one");
        } catch (...) {
            each->failure = std::current_exception();
            sqlite3_exec(db, "ROLLBACK TO one; RELEASE one", nullptr, nullptr, nullptr);
        }
    }
    try {
        statements->Run("COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Nothing of the batch was kept, so none of it may be acknowledged.
        for (Waiting* each : batch) {
            if (!each->failure)
                each->failure = std::current_exception();
        }
    }
}

}  // namespace Server
