#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/store/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

/// The store in one SQLite file, in WAL mode with every commit synced. Statements are prepared once and kept.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Transact(const std::function<void(Sql&)>& work) override;
    std::string_view Kind() const override { return "SQLite"; }

private:
    class Statements;

    void Run(const char* statement);

    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    std::mutex mutex;
};

}  // namespace Server
