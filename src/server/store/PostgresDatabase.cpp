#include "server/store/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Server {

namespace {

/// Keeps the schema's creation to one process at a time, as CREATE ... IF NOT EXISTS is not safe from a race.
constexpr std::int64_t kSchemaLock = 47300;
constexpr std::size_t kKeptConnections = 16;
/// The statements that one connection keeps prepared. The server's texts are fixed, so this is never reached in use;
/// past it a statement is parsed each time, as before.
constexpr std::size_t kPreparedPerConnection = 512;

/// An open connection, and the statements prepared on it by their text. A prepared statement lasts as long as its
/// connection, whatever becomes of the transaction that prepared it.
struct PostgresConnection {
    explicit PostgresConnection(const std::string& address) : connection(address) {}

    pqxx::connection connection;
    std::unordered_map<std::string, std::string> prepared;
};

class PostgresSql final : public Sql {
public:
    PostgresSql(PostgresConnection& link, pqxx::transaction_base& work) : link(link), work(work) {}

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
        } catch (const pqxx::failure& failure) {
            throw StoreError(std::string("PostgreSQL failed: ") + failure.what());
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

/// Open connections that no transaction uses at the moment. Each transaction takes one, or opens one.
struct PostgresDatabase::Link {
    std::mutex mutex;
    std::vector<std::unique_ptr<PostgresConnection>> idle;

    std::unique_ptr<PostgresConnection> Take(const std::string& address) {
        {
            const std::scoped_lock lock(mutex);
            while (!idle.empty()) {
                std::unique_ptr<PostgresConnection> connection = std::move(idle.back());
                idle.pop_back();
                if (connection->connection.is_open())
                    return connection;
            }
        }
        try {
            return std::make_unique<PostgresConnection>(address);
        } catch (const std::exception& failure) {
            throw StoreError(std::string("Could not reach PostgreSQL: ") + failure.what());
        }
    }

    void Give(std::unique_ptr<PostgresConnection> connection) {
        const std::scoped_lock lock(mutex);
        if (idle.size() < kKeptConnections)
            idle.push_back(std::move(connection));
    }
};

PostgresDatabase::PostgresDatabase(std::string address) : address(std::move(address)), link(std::make_unique<Link>()) {
    Transact([](Sql& sql) {
        sql.Query("SELECT pg_advisory_xact_lock(?)", {kSchemaLock});
        sql.Execute(Schema(), {});
    });
}

PostgresDatabase::~PostgresDatabase() = default;

template <class Transaction>
void PostgresDatabase::RunIn(const std::function<void(Sql&)>& work) {
    std::unique_ptr<PostgresConnection> connection = link->Take(address);
    try {
        {
            Transaction transaction(connection->connection);
            PostgresSql sql(*connection, transaction);
            work(sql);
            transaction.commit();
        }
        link->Give(std::move(connection));
    } catch (const pqxx::broken_connection& failure) {
        throw StoreError(std::string("The connection to PostgreSQL broke: ") + failure.what());
    } catch (const pqxx::failure& failure) {
        link->Give(std::move(connection));
        throw StoreError(std::string("PostgreSQL failed: ") + failure.what());
    } catch (...) {
        link->Give(std::move(connection));
        throw;
    }
}

void PostgresDatabase::Transact(const std::function<void(Sql&)>& work) {
    RunIn<pqxx::work>(work);
}

void PostgresDatabase::Read(const std::function<void(Sql&)>& work) {
    RunIn<pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::read_only>>(work);
}

void PostgresDatabase::Tidy(std::string_view table) {
    if (table.empty() || !std::ranges::all_of(table, [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }))
        throw StoreError("No table of the schema is named " + std::string(table));
    // A vacuum cannot run inside a transaction.
    RunIn<pqxx::nontransaction>([&](Sql& sql) { sql.Execute("VACUUM (ANALYZE) " + std::string(table), {}); });
}

}  // namespace Server
