#include "engine/storage/Preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Worker.h"

namespace Engine {
namespace {

struct DatabaseError : std::runtime_error {
    explicit DatabaseError(sqlite3* database)
        : std::runtime_error(sqlite3_errmsg(database)), code(sqlite3_errcode(database)) {}

    /// The plain error is that of a database whose table is not ours.
    bool MeansDamage() const { return IsMalformed() || code == SQLITE_ERROR; }
    /// Damage that a write can meet in a file that was read well.
    bool IsMalformed() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

    int code;
};

/// A file that is not the game's store, though a sound database.
struct ForeignStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Marks the file as the game's store, in the header's field for that.
constexpr int kApplicationId = 0x556C7661;
/// After this many pages the journal is carried into the file, on a thread of its own, and then cut back to the size
/// below. Carrying it syncs the disk, which on a busy disk holds the caller for tens of milliseconds: a whole frame.
constexpr int kJournalPages = 100;
constexpr int kJournalBytes = 512 * 1024;
/// Where saves come faster than that thread carries them, the save that finds the journal this long waits for it, and
/// carries the rest itself, so that the journal never grows without bound.
constexpr int kJournalPagesAtMost = 2 * kJournalPages;
/// How long a save and the carrier wait for each other's writes, a sync of the disk at most.
constexpr int kWaitForCarrierMs = 5000;

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : "";
}

/// Renames the database and its journal to a name that is free, and gives that name.
std::string SetAside(const std::string& path, std::string_view why = "damaged") {
    std::string aside = Format("{}.{}", path, why);
    for (int number = 2; std::filesystem::exists(aside); ++number) {
        aside = Format("{}.{}{}", path, why, number);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::filesystem::exists(path + suffix)) {
            std::filesystem::rename(path + suffix, aside + suffix);
        }
    }
    return aside;
}

}  // namespace

class Preferences::File {
public:
    File(const std::string& path, std::map<std::string, std::string>& entries) : path(path) {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open(path.c_str(), &opened);
        database.reset(opened);
        if (result != SQLITE_OK) {
            throw DatabaseError(opened);
        }
        // The carrier (below) writes too, for a moment.
        sqlite3_busy_timeout(opened, kWaitForCarrierMs);
        // Nothing is changed before the file is known to be ours.
        RecogniseOrMark();
        Run("PRAGMA journal_mode = WAL");
        Run("PRAGMA wal_autocheckpoint = 0");
        Run(Format("PRAGMA journal_size_limit = {}", kJournalBytes).c_str());
        Run("PRAGMA synchronous = NORMAL");
        Run("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        Run("PRAGMA quick_check", {}, [](sqlite3_stmt* row) {
            if (ColumnText(row, 0) != "ok") {
                throw std::domain_error(ColumnText(row, 0));
            }
        });
        Run("SELECT key, value FROM preferences", {},
            [&](sqlite3_stmt* row) { entries[ColumnText(row, 0)] = ColumnText(row, 1); });
        sqlite3_wal_hook(
            database.get(),
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<File*>(self)->journalPages = pages;
                return SQLITE_OK;
            },
            this);
        // While the game starts, rather than at its first save.
        if (!IsReadOnly()) {
            BeginJournal(database.get());
        }
    }

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// A carry under way ends first; the last connection to close carries what is left.
    ~File() {
        carrier.reset();
        carrierDatabase.reset();
    }

    bool IsReadOnly() const { return sqlite3_db_readonly(database.get(), "main") == 1; }

    void Write(const std::map<std::string, std::string>& entries, const std::set<std::string>& keys) {
        if (journalPages >= kJournalPagesAtMost) {
            const std::scoped_lock lock(carrying);
            Carry(database.get());
        }
        Run("BEGIN IMMEDIATE");
        try {
            for (const std::string& key : keys) {
                if (const auto entry = entries.find(key); entry != entries.end()) {
                    Run("INSERT OR REPLACE INTO preferences VALUES (?, ?)", {key, entry->second});
                } else {
                    Run("DELETE FROM preferences WHERE key = ?", {key});
                }
            }
            Run("COMMIT");
        } catch (const DatabaseError&) {
            sqlite3_exec(database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        if (journalPages >= kJournalPages && !isCarryDue.exchange(true)) {
            if (!carrier) {
                carrier = std::make_unique<Worker>();
            }
            carrier->Add([this] { CarryAside(); });
        }
    }

private:
    /// On the carrier's thread, through a connection of its own.
    void CarryAside() {
        isCarryDue = false;
        const std::scoped_lock lock(carrying);
        if (!carrierDatabase) {
            sqlite3* opened = nullptr;
            const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
            carrierDatabase.reset(opened);
            if (result == SQLITE_OK) {
                sqlite3_busy_timeout(opened, kWaitForCarrierMs);
            }
            // A connection knows the file's journal only once it has read the file. The journal is begun anew by
            // this connection's writes, and cut back by its limit.
            const std::string limit = Format("PRAGMA journal_size_limit = {}", kJournalBytes);
            if (result != SQLITE_OK ||
                sqlite3_exec(opened, "PRAGMA journal_mode", nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_exec(opened, limit.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                // The saves carry the journal themselves once it is long.
                Log::Warning(Format("The save's journal could not be carried into it: {}", sqlite3_errmsg(opened)));
                carrierDatabase.reset();
                return;
            }
        }
        if (Carry(carrierDatabase.get())) {
            BeginJournal(carrierDatabase.get());
        }
    }

    /// The first write to a journal, a new one or one carried whole, begins it and syncs its header: a write of
    /// nothing new takes that sync here, so that the next save does not. A save that comes meanwhile waits for it.
    static void BeginJournal(sqlite3* connection) {
        int version = 0;
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
            sqlite3_step(read) == SQLITE_ROW) {
            version = sqlite3_column_int(read, 0);
        }
        sqlite3_finalize(read);
        if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            const std::string rewrite = Format("PRAGMA user_version = {}", version);
            if (sqlite3_exec(connection, rewrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    }

    /// Carries into the file what the journal holds, waiting for nobody: the game's writes go on meanwhile. Tells
    /// whether all of it was carried.
    static bool Carry(sqlite3* connection) {
        int logged = 0;
        int carried = 0;
        const int result = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &carried);
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            Log::Warning(Format("The save's journal could not be carried into it: {}", sqlite3_errmsg(connection)));
        }
        return result == SQLITE_OK && logged > 0 && carried == logged;
    }

    /// The game's own store carries its mark. One without a mark is ours if it holds nothing but our table, as the
    /// stores of earlier versions do, and it is marked now; any other is someone else's, and left as it is.
    void RecogniseOrMark() {
        int mark = 0;
        Run("PRAGMA application_id", {}, [&](sqlite3_stmt* row) { mark = sqlite3_column_int(row, 0); });
        if (mark == kApplicationId) {
            return;
        }
        std::vector<std::string> tables;
        Run(R"(SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\_%' ESCAPE '\')", {},
            [&](sqlite3_stmt* row) { tables.push_back(ColumnText(row, 0)); });
        std::vector<std::string> columns;
        Run("SELECT name FROM pragma_table_info('preferences')", {},
            [&](sqlite3_stmt* row) { columns.push_back(ColumnText(row, 0)); });
        const bool isOurs = mark == 0 && (tables.empty() || (tables == std::vector<std::string>{"preferences"} &&
                                                             columns == std::vector<std::string>{"key", "value"}));
        if (!isOurs) {
            throw ForeignStore(mark != 0 ? Format("it is marked {:#x}", mark)
                                         : Format("it holds {} tables", tables.size()));
        }
        if (sqlite3_db_readonly(database.get(), "main") != 1) {
            Run(Format("PRAGMA application_id = {}", kApplicationId).c_str());
        }
    }

    void Run(const char* sql, const std::vector<std::string_view>& arguments = {},
             const std::function<void(sqlite3_stmt*)>& onRow = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw DatabaseError(database.get());
        }
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, &sqlite3_finalize);
        int place = 0;
        for (const std::string_view argument : arguments) {
            sqlite3_bind_text64(statement, ++place, argument.data(), argument.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        for (int result = sqlite3_step(statement); result != SQLITE_DONE; result = sqlite3_step(statement)) {
            if (result != SQLITE_ROW) {
                throw DatabaseError(database.get());
            }
            if (onRow) {
                onRow(statement);
            }
        }
    }

    std::string path;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database{nullptr, &sqlite3_close};
    /// The journal's length in pages after the last commit.
    int journalPages = 0;
    std::atomic<bool> isCarryDue = false;
    /// Held for a carry; a save that carries itself waits for one under way.
    std::mutex carrying;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> carrierDatabase{nullptr, &sqlite3_close};
    std::unique_ptr<Worker> carrier;
};

Preferences::Preferences() = default;

Preferences::Preferences(const std::string& path) : path(path) {
    std::string damage;
    try {
        file = std::make_unique<File>(path, entries);
        // Damage to the header can leave a file that reads well and would refuse every save from now on.
        if (file->IsReadOnly() && access(path.c_str(), W_OK) == 0) {
            CopyToASoundFile();
        }
        return;
    } catch (const DatabaseError& failure) {
        if (!failure.MeansDamage()) {
            throw std::runtime_error(Format("Cannot open {}: {}", path, failure.what()));
        }
        damage = failure.what();
    } catch (const std::domain_error& failure) {
        damage = failure.what();
    } catch (const ForeignStore& failure) {
        file.reset();
        Log::Error(Format("The save is not the game's own ({}); it is kept as {} and the game starts fresh",
                          failure.what(), SetAside(path, "foreign")));
        file = std::make_unique<File>(path, entries);
        return;
    }
    Log::Error(Format("The save is damaged ({}); it is kept as {} and the game starts fresh", damage, SetAside(path)));
    entries.clear();
    file = std::make_unique<File>(path, entries);
}

Preferences::~Preferences() {
    Flush();
}

std::optional<std::string> Preferences::Get(const std::string& key) const {
    const auto entry = entries.find(key);
    return entry != entries.end() ? std::optional(entry->second) : std::nullopt;
}

void Preferences::Set(const std::string& key, std::string value) {
    if (Get(key) != value) {
        entries[key] = std::move(value);
        changedKeys.insert(key);
    }
}

void Preferences::Delete(const std::string& key) {
    if (entries.erase(key) > 0) {
        changedKeys.insert(key);
    }
}

void Preferences::Flush() {
    try {
        if (file && HasUnwrittenChanges()) {
            file->Write(entries, changedKeys);
            if (std::exchange(isRefused, false)) {
                Log::Info("The game is saved again");
            }
        }
        changedKeys.clear();
    } catch (const DatabaseError& failure) {
        // It is tried again at every save, and one line says as much as thirty.
        if (!std::exchange(isRefused, true)) {
            Log::Error(Format("The game could not be saved: {}", failure.what()));
        }
        // Damage that opening did not reveal would refuse every save from now on, though all is still in memory.
        if (failure.IsMalformed()) {
            try {
                CopyToASoundFile();
            } catch (const std::exception& again) {
                Log::Error(Format("The game could not be saved: {}", again.what()));
            }
        }
    }
}

void Preferences::CopyToASoundFile() {
    file.reset();
    Log::Error(Format("The save is damaged; it is kept as {} and its entries are copied", SetAside(path)));
    file = std::make_unique<File>(path, entries);
    for (const auto& [key, value] : entries) {
        changedKeys.insert(key);
    }
    try {
        file->Write(entries, changedKeys);
        changedKeys.clear();
        isRefused = false;
    } catch (const DatabaseError& failure) {
        Log::Error(Format("The game could not be saved: {}", failure.what()));
        isRefused = true;
    }
}

}  // namespace Engine
