#include "engine/storage/Preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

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
/// After this many pages the journal is carried into the file, and then cut back to the size below.
constexpr int kJournalPages = 100;
constexpr int kJournalBytes = 512 * 1024;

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
    File(const std::string& path, std::map<std::string, std::string>& entries) {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open(path.c_str(), &opened);
        database.reset(opened);
        if (result != SQLITE_OK) {
            throw DatabaseError(opened);
        }
        // Nothing is changed before the file is known to be ours.
        RecogniseOrMark();
        Run("PRAGMA journal_mode = WAL");
        Run(Format("PRAGMA wal_autocheckpoint = {}", kJournalPages).c_str());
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
    }

    bool IsReadOnly() const { return sqlite3_db_readonly(database.get(), "main") == 1; }

    void Write(const std::map<std::string, std::string>& entries, const std::set<std::string>& keys) {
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
    }

private:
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

    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database{nullptr, &sqlite3_close};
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
