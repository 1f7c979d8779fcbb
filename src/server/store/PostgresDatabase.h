#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/store/Database.h"

namespace Server {

/// The store in a PostgreSQL database, which several server processes may share. Each transaction runs on a
/// connection of its own, taken from those kept open.
class PostgresDatabase final : public Database {
public:
    /// `address` is a postgresql:// address; a password belongs in the environment or a password file, not in it.
    explicit PostgresDatabase(std::string address);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Transact(const std::function<void(Sql&)>& work) override;
    /// In one snapshot of the store (repeatable read), so that the counts and rows that a reply joins agree.
    void Read(const std::function<void(Sql&)>& work) override;
    std::string_view Kind() const override { return "PostgreSQL"; }
    /// Vacuums and analyses the table at once, rather than when the store's own sweep comes round to it.
    void Tidy(std::string_view table) override;

private:
    struct Link;

    template <class Transaction>
    void RunIn(const std::function<void(Sql&)>& work);

    std::string address;
    std::unique_ptr<Link> link;
};

/// A statement with `?` placeholders as PostgreSQL writes them: `$1`, `$2`, ...
std::string NumberPlaceholders(std::string_view statement);

}  // namespace Server
