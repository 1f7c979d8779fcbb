#pragma once

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include "support/ServerProcess.h"

/// On the fixture's PostgreSQL, a database of the test's own beside the fixture's, dropped with it; on SQLite none,
/// as each server there has a store of its own.
struct OwnDatabase {
    explicit OwnDatabase(const std::string& name) {
        const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
        if (!std::filesystem::exists(fixture / "database"))
            return;
        cluster = ServerProcess::FirstLine(fixture / "database");
        database = name + "_" + std::to_string(getpid());
        pqxx::connection admin(cluster);
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + database);
        address = cluster.substr(0, cluster.rfind('/') + 1) + database;
    }
    ~OwnDatabase() {
        if (database.empty())
            return;
        try {
            pqxx::connection admin(cluster);
            pqxx::nontransaction(admin).exec("DROP DATABASE " + database + " WITH (FORCE)");
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "The test's database was not dropped: " << failure.what();
        }
    }
    OwnDatabase(const OwnDatabase&) = delete;
    OwnDatabase& operator=(const OwnDatabase&) = delete;

    std::string cluster;
    std::string database;
    /// The store's address for the server; empty for the fixture's own.
    std::string address;
};
