#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "server/store/Database.h"

namespace Server {

/// The store in a PostgreSQL database, which several server processes may share. Each transaction runs on a
/// connection of its own, taken from a pool of at most `connections`.
///
/// Where two transactions race for the same rows and PostgreSQL refuses one (a unique key taken meanwhile, a
/// deadlock), the refused one runs again, so `work` may run more than once: it must set what it gives back, not add to
/// it. No message holds the address, its password or the rows of a failed statement.
class PostgresDatabase final : public Database {
public:
    static constexpr std::size_t kDefaultConnections = 16;

    /// `address` is a postgresql:// address; a password belongs in the environment or a password file, not in it.
    explicit PostgresDatabase(std::string address, std::size_t connections = kDefaultConnections);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Transact(const std::function<void(Sql&)>& work) override;
    /// In one snapshot of the store (repeatable read), so that the counts and rows that a reply joins agree.
    void Read(const std::function<void(Sql&)>& work) override;
    void ReadUnasked(const std::function<void(Sql&)>& work) override;
    /// Alone, outside a transaction: a single statement sees one snapshot anyway, and the words that would begin and
    /// end its transaction cost a round to PostgreSQL each.
    std::vector<SqlRow> ReadOne(std::string_view statement, std::initializer_list<SqlValue> parameters) override;
    /// Alone in its own transaction, which PostgreSQL commits, synced, before it answers: one round where a
    /// transaction of its own would take three.
    std::vector<SqlRow> WriteOne(std::string_view statement, std::initializer_list<SqlValue> parameters) override;
    /// One on each connection of the pool.
    std::size_t ReadsAtOnce() const override;
    std::string_view Kind() const override { return "PostgreSQL"; }
    /// Vacuums and analyses the table at once, rather than when the store's own sweep comes round to it.
    void Tidy(std::string_view table) override;

private:
    struct Link;

    template <class Transaction>
    void RunIn(const std::function<void(Sql&)>& work, bool unasked = false);

    std::string address;
    std::unique_ptr<Link> link;
};

/// A statement with `?` placeholders as PostgreSQL writes them: `$1`, `$2`, ...
std::string NumberPlaceholders(std::string_view statement);

/// The first line of a failure's text, with the address and its password hidden.
std::string PlainReason(std::string_view reason, std::string_view address);

}  // namespace Server
