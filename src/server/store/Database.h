#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The server's store, behind one interface for SQLite and PostgreSQL. Statements are written once, in the SQL the two
/// share, with `?` for each parameter; no text from outside ever becomes part of a statement.
namespace Server {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

/// A store that failed: the statement, the disk or the connection. Its text is for the log, never for a client.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The statements of one transaction.
class Sql {
public:
    virtual ~Sql() = default;

    virtual std::vector<SqlRow> Query(std::string_view statement, std::initializer_list<SqlValue> parameters) = 0;
    /// Gives the number of rows changed.
    virtual std::int64_t Execute(std::string_view statement, std::initializer_list<SqlValue> parameters) = 0;
    /// The same, with as many parameters as a statement of many rows needs.
    virtual std::int64_t ExecuteList(std::string_view statement, const std::vector<SqlValue>& parameters) = 0;

    /// Whether other transactions may write while this one does, as on PostgreSQL; on SQLite one writes at a time.
    virtual bool WritesAtOnce() const { return false; }

    /// The first column of the first row, or none.
    std::optional<SqlValue> QueryOne(std::string_view statement, std::initializer_list<SqlValue> parameters);
};

class Database {
public:
    virtual ~Database() = default;

    /// Runs `work` in one transaction, committed when it returns and rolled back when it throws. A write that returns
    /// is on the disk.
    virtual void Transact(const std::function<void(Sql&)>& work) = 0;
    /// Runs `work`, which only reads, in one transaction that sees one state of the store.
    virtual void Read(const std::function<void(Sql&)>& work) { Transact(work); }
    /// As `Read`, for a look that the server takes of its own accord and not for a request. Where the store turns
    /// requests away for a moment after it could not be reached, this read tries it all the same; its failure does not
    /// lengthen that moment, and its success ends it.
    virtual void ReadUnasked(const std::function<void(Sql&)>& work) { Read(work); }
    /// The rows of one statement that only reads. A store that runs a statement alone in one state of its own does so
    /// without the words that begin and end a transaction.
    virtual std::vector<SqlRow> ReadOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
        std::vector<SqlRow> rows;
        Read([&](Sql& sql) { rows = sql.Query(statement, parameters); });
        return rows;
    }
    /// The rows of one statement that writes, committed alone: on the disk when it returns. A store where the words
    /// that begin and end a transaction cost a round each runs the statement as its own transaction without them.
    virtual std::vector<SqlRow> WriteOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
        std::vector<SqlRow> rows;
        Transact([&](Sql& sql) { rows = sql.Query(statement, parameters); });
        return rows;
    }
    /// How many reads the store serves at once; more in flight only wait for one of those.
    virtual std::size_t ReadsAtOnce() const { return 1; }
    /// The store's kind, for the log.
    virtual std::string_view Kind() const = 0;
    /// After most rows of `table` were written or deleted: frees the room of the deleted rows and brings up to date
    /// the figures that the store plans its queries by, for a store that leaves both to a later sweep. `table` is one
    /// of the schema's names.
    virtual void Tidy(std::string_view /*table*/) {}
    /// Throws `StoreError` where the store cannot be reached now.
    virtual void Check() {
        Read([](Sql& sql) { sql.QueryOne("SELECT 1", {}); });
    }
    /// Copies the whole store, as it stands at one moment, into a new file at `file`, while the store goes on serving.
    virtual void Backup(const std::string& /*file*/) {
        throw StoreError(std::string(Kind()) + " is backed up with its own tools, not by the server");
    }
    /// The size of the write-ahead log where the store keeps it in a file of its own.
    virtual std::optional<std::uint64_t> LogBytes() const { return std::nullopt; }
};

/// Opens the store that `location` names: a `postgresql://` address, or else an SQLite file. Makes the schema. A
/// PostgreSQL store holds at most `connections` open at once.
std::unique_ptr<Database> OpenDatabase(const std::string& location, std::size_t connections = 16);

/// Reads a column as the type it holds; throws `StoreError` for another.
std::int64_t AsInt(const SqlValue& value);
const std::string& AsText(const SqlValue& value);

/// The schema, in the SQL that both stores read.
std::string_view Schema();

/// The sessions that the store keeps of each player, and of each account of the game services: a login past them
/// removes the oldest.
inline constexpr int kSessionsKept = 5;

/// The version of the schema that this server writes, kept in the store's `schema_version`. Version 1 is that of the
/// stores written before the version was kept; 2 orders SQLite's texts by the collation that every SQLite reader knows;
/// 3 keeps with each saved game the version that its writer had last read.
inline constexpr std::int64_t kSchemaVersion = 3;
/// Throws `StoreError` for a store that a newer server wrote, which this one must not change.
void CheckSchemaVersion(std::int64_t found, std::string_view where);
/// The version that `schema_version` holds, where it holds one.
std::optional<std::int64_t> ReadSchemaVersion(Sql& sql);
/// Brings the tables of a store of an older version to this one's columns, before the schema's statements run.
/// `hasColumn(table, column)` says whether the store's table has it; a table that it lacks altogether is made whole by
/// the schema.
void UpgradeColumns(Sql& sql, std::int64_t found,
                    const std::function<bool(std::string_view, std::string_view)>& hasColumn);
/// Writes this server's version as the store's.
void MarkSchemaVersion(Sql& sql);

}  // namespace Server
