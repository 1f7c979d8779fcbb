#include "server/store/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace Server {

namespace {

/// Keeps the schema's creation to one process at a time, as CREATE ... IF NOT EXISTS is not safe from a race.
constexpr std::int64_t kSchemaLock = 47300;
/// The lock spaces of the holders of sessions: players and accounts of the game services.
constexpr int kPlayerSessionLocks = 47301;
constexpr int kAccountSessionLocks = 47302;
/// How long a transaction waits for a free connection of the pool before it fails as an outage would.
constexpr std::chrono::seconds kPoolWait{5};
/// A race that the store settled by refusing one side (two inserts of one key, a deadlock) is run again, this often at
/// most: the second time, the work sees what the winner wrote, as it would have on a store of one writer.
constexpr int kRaceRetries = 3;
constexpr std::chrono::milliseconds kFirstBackOff{100};
constexpr std::chrono::milliseconds kLongestBackOff{5000};
/// The statements that one connection keeps prepared. The server's texts are fixed, so this is never reached in use;
/// past it a statement is parsed each time, as before.
constexpr std::size_t kPreparedPerConnection = 512;

/// An open connection, and the statements prepared on it by their text. A prepared statement lasts as long as its
/// connection, whatever becomes of the transaction that prepared it.
struct PostgresConnection {
    explicit PostgresConnection(const std::string& address) : connection(address) {
        // Each of the server's statements reads and writes a few rows through their keys. Where the planner guesses a
        // statement's cost high, PostgreSQL compiles its plan at every run, which costs far more than the run: a
        // batch of logins whose guess passed the threshold took 20 ms where it took 1 ms before.
        pqxx::nontransaction(connection)
            .exec("SELECT set_config('jit', 'off', false) FROM pg_settings WHERE name = 'jit'");
    }

    pqxx::connection connection;
    std::unordered_map<std::string, std::string> prepared;
};

/// A statement that PostgreSQL refused because another transaction won a race for the same rows.
class SettledRace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

class PostgresSql final : public Sql {
public:
    PostgresSql(PostgresConnection& link, pqxx::transaction_base& work) : link(link), work(work) {}

    bool WritesAtOnce() const override { return true; }

    std::vector<SqlRow> Query(std::string_view statement, std::initializer_list<SqlValue> parameters) override {
        const pqxx::result result = Run(statement, parameters);
        std::vector<SqlRow> rows;
        rows.reserve(result.size());
        for (const pqxx::row& row : result) {
            SqlRow& out = rows.emplace_back();
            out.reserve(row.size());
            for (const pqxx::field& field : row) {
                if (field.is_null()) {
                    out.emplace_back(nullptr);
                } else {
                    out.emplace_back(std::string(field.c_str(), field.size()));
                }
            }
        }
        return rows;
    }

    std::int64_t Execute(std::string_view statement, std::initializer_list<SqlValue> parameters) override {
        return static_cast<std::int64_t>(Run(statement, parameters).affected_rows());
    }

    std::int64_t ExecuteList(std::string_view statement, const std::vector<SqlValue>& parameters) override {
        return static_cast<std::int64_t>(Run(statement, parameters).affected_rows());
    }

private:
    pqxx::result Run(std::string_view statement, std::span<const SqlValue> parameters) {
        std::vector<std::optional<std::string>> values;
        values.reserve(parameters.size());
        for (const SqlValue& parameter : parameters) {
            if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
                values.emplace_back(std::to_string(*number));
            } else if (const auto* text = std::get_if<std::string>(&parameter)) {
                values.emplace_back(*text);
            } else {
                values.emplace_back(std::nullopt);
            }
        }
        try {
            // Without parameters a text may hold several statements, as the schema does.
            if (values.empty())
                return work.exec(std::string(statement));
            // Parsed and planned once per connection, then run by name with only the values sent.
            const std::string* name = Prepared(statement);
            if (!name)
                return work.exec_params(NumberPlaceholders(statement), pqxx::prepare::make_dynamic_params(values));
            return work.exec_prepared(*name, pqxx::prepare::make_dynamic_params(values));
        } catch (const pqxx::unique_violation& failure) {
            throw SettledRace(FirstLine(failure.what()));
        } catch (const pqxx::serialization_failure& failure) {
            throw SettledRace(FirstLine(failure.what()));
        } catch (const pqxx::deadlock_detected& failure) {
            throw SettledRace(FirstLine(failure.what()));
        } catch (const pqxx::broken_connection&) {
            throw;
        } catch (const pqxx::failure& failure) {
            // Only the first line: the lines after it quote the rows, and with them players' ids.
            throw StoreError("PostgreSQL failed: " + FirstLine(failure.what()));
        }
    }

    /// The name of `statement` prepared on this connection, or none when the connection keeps no more.
    const std::string* Prepared(std::string_view statement) {
        const std::string text(statement);
        if (const auto found = link.prepared.find(text); found != link.prepared.end())
            return &found->second;
        if (link.prepared.size() >= kPreparedPerConnection)
            return nullptr;
        const std::string name = "s" + std::to_string(link.prepared.size() + 1);
        link.connection.prepare(name, NumberPlaceholders(statement));
        return &link.prepared.emplace(text, name).first->second;
    }

    PostgresConnection& link;
    pqxx::transaction_base& work;
};

}  // namespace

std::string NumberPlaceholders(std::string_view statement) {
    std::string out;
    out.reserve(statement.size() + 16);
    int next = 1;
    for (const char c : statement) {
        if (c == '?') {
            out += '$';
            out += std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

std::string PlainReason(std::string_view reason, std::string_view address) {
    std::string plain(reason.substr(0, reason.find('\n')));
    // The address may hold a password; libpq repeats a malformed one whole.
    std::vector<std::string> secrets{std::string(address)};
    if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
        const std::string_view rest = address.substr(scheme + 3);
        const std::size_t at = rest.find('@');
        const std::size_t colon = rest.substr(0, at).find(':');
        if (at != std::string_view::npos && colon != std::string_view::npos && at > colon + 1)
            secrets.emplace_back(rest.substr(colon + 1, at - colon - 1));
    }
    for (const std::string& secret : secrets) {
        for (std::size_t found = secret.empty() ? std::string::npos : plain.find(secret); found != std::string::npos;
             found = plain.find(secret, found))
            plain.replace(found, secret.size(), "(hidden)");
    }
    return plain;
}

namespace {

/// Whether a kept connection has heard from the server while idle: a server that restarted or shut down says goodbye
/// and closes, and such a connection would fail the next transaction.
bool HeardWhileIdle(pqxx::connection& connection) {
    pollfd ready{.fd = connection.sock(), .events = POLLIN, .revents = 0};
    return ready.fd < 0 || poll(&ready, 1, 0) != 0;
}

}  // namespace

/// The pool: at most `size` connections open at once, those that no transaction uses kept for the next. A server that
/// cannot be reached is tried again only after a pause that doubles with each failure.
struct PostgresDatabase::Link {
    explicit Link(std::size_t size) : size(std::max<std::size_t>(size, 1)) {}

    std::size_t size;
    std::mutex mutex;
    std::condition_variable freed;
    std::size_t open = 0;
    std::vector<std::unique_ptr<PostgresConnection>> idle;
    std::chrono::steady_clock::time_point nextTry{};
    std::chrono::milliseconds backOff{0};

    /// An `unasked` take is the server's own look: it connects even in the pause, and only its success counts.
    std::unique_ptr<PostgresConnection> Take(const std::string& address, bool unasked) {
        std::unique_lock lock(mutex);
        if (!freed.wait_for(lock, kPoolWait, [&] { return !idle.empty() || open < size; }))
            throw StoreError("Every connection to PostgreSQL is in use");
        while (!idle.empty()) {
            std::unique_ptr<PostgresConnection> connection = std::move(idle.back());
            idle.pop_back();
            if (connection->connection.is_open() && !HeardWhileIdle(connection->connection))
                return connection;
            --open;
        }
        if (!unasked && std::chrono::steady_clock::now() < nextTry)
            throw StoreError("PostgreSQL could not be reached a moment ago");
        ++open;
        lock.unlock();
        try {
            auto connection = std::make_unique<PostgresConnection>(address);
            lock.lock();
            backOff = std::chrono::milliseconds(0);
            nextTry = {};
            return connection;
        } catch (const std::exception& failure) {
            lock.lock();
            --open;
            // A look of the server's own while the store restarts would otherwise keep requests away for seconds
            // after it is back.
            if (!unasked) {
                backOff = std::clamp(backOff * 2, kFirstBackOff, kLongestBackOff);
                nextTry = std::chrono::steady_clock::now() + backOff;
            }
            freed.notify_one();
            throw StoreError("Could not reach PostgreSQL: " + PlainReason(failure.what(), address));
        }
    }

    /// Keeps a connection for the next transaction; null for one that broke.
    void Give(std::unique_ptr<PostgresConnection> connection) {
        const std::scoped_lock lock(mutex);
        if (connection)
            idle.push_back(std::move(connection));
        else
            --open;
        freed.notify_one();
    }
};

namespace {

/// A player's sessions newest first, in the order in which a login trims them to those kept: the trim's statement
/// walks the index in its order without a sort, and steps over the entries of removed sessions once it has marked them
/// dead, where a scan of the oldest-first index that the stores before it kept fetched every removed session's row
/// until the next vacuum. The old indexes are dropped.
std::string_view SessionIndexes() {
    return R"sql(
DROP INDEX IF EXISTS session_by_player;
CREATE INDEX IF NOT EXISTS session_newest_by_player ON session (player_id, issued_at DESC, token_hash);
DROP INDEX IF EXISTS gs_session_by_account;
CREATE INDEX IF NOT EXISTS gs_session_newest_by_account ON gs_session (account_id, issued_at DESC, token_hash);
)sql";
}

/// The sessions kept of each holder, held by the store itself where many servers add them at once: a statement that
/// adds sessions ends by taking a lock of each holder that it added to, in one order, and held to its commit, and then
/// removes that holder's oldest past those kept, as the store stands once the lock is had. A second server's login of
/// the holder, whose statement read the sessions before the first one's commit, so sees that commit and removes one
/// more; a count made in the statement itself could not. The sessions that a statement adds are kept, and the newest
/// of the others. The two kinds of holder take their locks apart, on `lockSpace`.
std::string SessionLimit(std::string_view table, std::string_view holder, int lockSpace) {
    std::string sql = R"sql(
CREATE OR REPLACE FUNCTION {table}_keep_newest() RETURNS trigger LANGUAGE plpgsql AS $body$
DECLARE
    kept CONSTANT INTEGER := {kept};
BEGIN
    PERFORM pg_advisory_xact_lock({space}, holders.held)
        FROM (SELECT DISTINCT hashtext(added.{holder}) AS held FROM added ORDER BY held) AS holders;
    DELETE FROM {table} WHERE token_hash = ANY (ARRAY(SELECT stale.token_hash
        FROM (SELECT added.{holder}, COUNT(*) AS n FROM added GROUP BY added.{holder}) AS fresh,
        LATERAL (SELECT others.token_hash FROM {table} AS others WHERE others.{holder} = fresh.{holder}
            AND others.token_hash <> ALL (ARRAY(SELECT added.token_hash FROM added WHERE added.{holder} = fresh.{holder}))
            ORDER BY others.issued_at DESC, others.token_hash OFFSET GREATEST(kept - fresh.n, 0)) AS stale));
    RETURN NULL;
END
$body$;
DO $made$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = '{table}_kept' AND tgrelid = '{table}'::regclass) THEN
        CREATE TRIGGER {table}_kept AFTER INSERT ON {table} REFERENCING NEW TABLE AS added
            FOR EACH STATEMENT EXECUTE FUNCTION {table}_keep_newest();
    END IF;
END $made$;
)sql";
    const auto put = [&](std::string_view name, std::string_view value) {
        for (std::size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + value.size()))
            sql.replace(at, name.size(), value);
    };
    put("{table}", table);
    put("{holder}", holder);
    put("{kept}", std::to_string(kSessionsKept));
    put("{space}", std::to_string(lockSpace));
    return sql;
}

}  // namespace

PostgresDatabase::PostgresDatabase(std::string address, std::size_t connections)
    : address(std::move(address)), link(std::make_unique<Link>(connections)) {
    Transact([](Sql& sql) {
        sql.Query("SELECT pg_advisory_xact_lock(?)", {kSchemaLock});
        const auto hasTable = [&](const char* name) {
            return AsInt(*sql.QueryOne("SELECT COUNT(*) FROM information_schema.tables"
                                       " WHERE table_schema = current_schema() AND table_name = ?",
                                       {std::string(name)})) > 0;
        };
        std::int64_t found = hasTable("player") ? 1 : kSchemaVersion;
        if (hasTable("schema_version")) {
            if (const std::optional<std::int64_t> kept = ReadSchemaVersion(sql))
                found = *kept;
        }
        CheckSchemaVersion(found, "in PostgreSQL");
        // From version 1 to 2 nothing changes here: PostgreSQL's "C" collation orders bytes already.
        UpgradeColumns(sql, found, [&](std::string_view table, std::string_view column) {
            return AsInt(*sql.QueryOne("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema ="
                                       " current_schema() AND table_name = ? AND column_name = ?",
                                       {std::string(table), std::string(column)})) > 0;
        });
        sql.Execute(Schema(), {});
        sql.Execute(SessionIndexes(), {});
        sql.Execute(SessionLimit("session", "player_id", kPlayerSessionLocks), {});
        sql.Execute(SessionLimit("gs_session", "account_id", kAccountSessionLocks), {});
        MarkSchemaVersion(sql);
        if (found < kSchemaVersion) {
            Engine::Log::Info("Upgraded the store from schema version " + std::to_string(found) + " to " +
                              std::to_string(kSchemaVersion));
        }
    });
}

PostgresDatabase::~PostgresDatabase() = default;

template <class Transaction>
void PostgresDatabase::RunIn(const std::function<void(Sql&)>& work, bool unasked) {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<PostgresConnection> connection = link->Take(address, unasked);
        try {
            {
                Transaction transaction(connection->connection);
                PostgresSql sql(*connection, transaction);
                work(sql);
                transaction.commit();
            }
            link->Give(std::move(connection));
            return;
        } catch (const pqxx::broken_connection& failure) {
            link->Give(nullptr);
            throw StoreError("The connection to PostgreSQL broke: " + PlainReason(failure.what(), address));
        } catch (const SettledRace& race) {
            link->Give(std::move(connection));
            if (attempt >= kRaceRetries)
                throw StoreError(std::string("PostgreSQL refused one side of a race again and again: ") + race.what());
        } catch (const pqxx::failure& failure) {
            link->Give(std::move(connection));
            throw StoreError("PostgreSQL failed: " + PlainReason(failure.what(), address));
        } catch (...) {
            link->Give(std::move(connection));
            throw;
        }
    }
}

void PostgresDatabase::Transact(const std::function<void(Sql&)>& work) {
    RunIn<pqxx::work>(work);
}

void PostgresDatabase::Read(const std::function<void(Sql&)>& work) {
    RunIn<pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::read_only>>(work);
}

void PostgresDatabase::ReadUnasked(const std::function<void(Sql&)>& work) {
    RunIn<pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::read_only>>(work, true);
}

std::vector<SqlRow> PostgresDatabase::ReadOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
    std::vector<SqlRow> rows;
    RunIn<pqxx::nontransaction>([&](Sql& sql) { rows = sql.Query(statement, parameters); });
    return rows;
}

std::vector<SqlRow> PostgresDatabase::WriteOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
    std::vector<SqlRow> rows;
    RunIn<pqxx::nontransaction>([&](Sql& sql) { rows = sql.Query(statement, parameters); });
    return rows;
}

std::size_t PostgresDatabase::ReadsAtOnce() const {
    return link->size;
}

void PostgresDatabase::Tidy(std::string_view table) {
    if (table.empty() || !std::ranges::all_of(table, [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
        throw StoreError("No table of the schema is named " + std::string(table));
    // A vacuum cannot run inside a transaction.
    RunIn<pqxx::nontransaction>([&](Sql& sql) { sql.Execute("VACUUM (ANALYZE) " + std::string(table), {}); });
}

}  // namespace Server
