/*
 * Opens stores kept from an earlier schema version with the present server code and checks that
 * their rows survive, that the expected session indexes are there, and that a store marked one
 * version newer is refused. A file in the fixture's folder decides at run time whether the SQLite
 * or the PostgreSQL course runs. Both courses share the same row checks, which also write to the
 * store and so must leave it fit to be checked again. A second test copies an SQLite store while
 * it is open and opens the copy as a store of its own.
 */
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "TestServer.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"

namespace {

/// The PostgreSQL cluster of the fixture's server, or empty where its store is SQLite.
std::string ClusterAddress() {
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    // An unset variable gives a null pointer, which a path cannot be built from, so an empty
    // string takes its place until the check below returns.
    const auto address = std::filesystem::path(folder ? folder : "") / "database";
    if (!folder || !std::filesystem::exists(address))
        return "";
    std::string text = ReadWhole(address.string());
    // A newline or space left at the end would become part of the database name that the address
    // ends in.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The statement must yield a value, as the result is dereferenced at once. COUNT and MAX give a
// row even over an empty table; a plain SELECT needs its row to exist.
std::int64_t One(Server::Database& store, std::string_view statement) {
    std::int64_t value = 0;
    store.Read([&](Server::Sql& sql) { value = Server::AsInt(*sql.QueryOne(statement, {})); });
    return value;
}

/// The names of the store's indexes of sessions, in order, read by `statement`.
std::vector<std::string> SessionIndexes(Server::Database& store, std::string_view statement) {
    // SQLite and PostgreSQL keep their catalogs in different tables, so the caller brings the
    // query. It has to sort by name, because the result is compared as a list.
    std::vector<std::string> names;
    store.Read([&](Server::Sql& sql) {
        for (const Server::SqlRow& row : sql.Query(statement, {}))
            names.push_back(Server::AsText(row[0]));
    });
    return names;
}

/// What the first version's store holds: two players, their data, a board row, a saved game and the realtime
/// database's nodes, still in byte order.
void ExpectTheKeptStore(Server::Database& store) {
    EXPECT_EQ(One(store, "SELECT MAX(version) FROM schema_version"), Server::kSchemaVersion);
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM player"), 2);
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM user_data WHERE key = 'dp_u'"), 2);
    EXPECT_EQ(One(store, "SELECT score FROM leaderboard_entry"), -120);
    // The blocks of scores that positions are summed by, which that version did not keep, agree with its counts.
    store.Read([](Server::Sql& sql) { EXPECT_EQ(Server::Leaderboard::CountDifferences(sql), 0); });
    // The one board row, with its score of -120, is counted in two rows of rank_block, both for
    // block -2 and both with a count of 1.
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM rank_block WHERE block = -2 AND n = 1"), 2);
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM saved_game"), 1);
    // The saved game has the version that its writer last read, unknown before it was kept.
    EXPECT_EQ(One(store, "SELECT base_version FROM saved_game"), 0);
    // Comparing the conflicts at version 0 with all conflicts says that each of them got 0,
    // however many the old store held.
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM saved_game_conflict WHERE base_version = 0"),
              One(store, "SELECT COUNT(*) FROM saved_game_conflict"));
    std::vector<std::string> paths;
    store.Read([&](Server::Sql& sql) {
        // The range has no upper end, so it runs on past the room into the `players/` nodes. The
        // row `lobby/new` that is added below sorts before its start ('n' before 'r'), so a second
        // run of these checks on the same store sees the same list.
        for (const Server::SqlRow& row : sql.Query("SELECT path FROM realtime_node WHERE path >= ? ORDER BY path",
                                                   {std::string("lobby/rooms/RoomOld0000001/")}))
            paths.push_back(Server::AsText(row[0]));
    });
    EXPECT_EQ(paths, (std::vector<std::string>{"lobby/rooms/RoomOld0000001/gI", "lobby/rooms/RoomOld0000001/lt",
                                               "lobby/rooms/RoomOld0000001/s",
                                               "lobby/rooms/RoomOld0000001/wP/aaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                               "players/cccccccccccccccccccccccccccc/pI/n"}));
    // The upgraded store takes new rows as a store made by this version does.
    store.Transact([](Server::Sql& sql) {
        // These checks run more than once on one store. The row left by the earlier run has to go
        // first, as the count below must be exactly 1.
        sql.Execute("DELETE FROM realtime_node WHERE path = 'lobby/new'", {});
        sql.Execute("INSERT INTO realtime_node (path, value) VALUES (?, ?)", {std::string("lobby/new"), "1"});
    });
    EXPECT_EQ(One(store, "SELECT COUNT(*) FROM realtime_node WHERE path = 'lobby/new'"), 1);
}

}  // namespace

TEST(SchemaUpgrade, UpgradesAStoreOfThePreviousVersionInPlaceAndRefusesANewerOne) {
    const std::filesystem::path data = ULVARO_TEST_DATA;
    const std::string cluster = ClusterAddress();
    if (cluster.empty()) {
        const auto folder = std::filesystem::temp_directory_path() / ("ulvaro-upgrade-" + NewDeviceId().substr(0, 12));
        std::filesystem::create_directories(folder);
        const auto file = folder / "server.db";
        // Opening a store upgrades it in place, so a copy is opened and the data file stays at its
        // old version for the next run.
        std::filesystem::copy_file(data / "store-1.sqlite.db", file);
        ExpectTheKeptStore(*Server::OpenDatabase(file.string()));
        // SQLite lists the indexes that it makes itself for PRIMARY KEY and UNIQUE constraints
        // without any SQL text, so `sql IS NOT NULL` leaves just those that the schema creates by
        // name.
        EXPECT_EQ(SessionIndexes(*Server::OpenDatabase(file.string()),
                                 "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE '%session' "
                                 "AND sql IS NOT NULL ORDER BY name"),
                  (std::vector<std::string>{"gs_session_by_account", "session_by_player"}));
        // Opened again, it is left at its version.
        ExpectTheKeptStore(*Server::OpenDatabase(file.string()));
        // The stock shell can read and check it.
        if (std::system("command -v sqlite3 >/dev/null") == 0) {
            // std::system gives back a status and no text, so the output goes to a file. A sound
            // store prints `ok`, then the lowest path. That path begins with `le`, so the
            // `lobby/new` row of the checks above does not displace it.
            const std::string check = "sqlite3 '" + file.string() +
                                      "' 'PRAGMA integrity_check; SELECT path FROM realtime_node ORDER BY path "
                                      "LIMIT 1;' > '" +
                                      (folder / "check").string() + "' 2>&1";
            EXPECT_EQ(std::system(check.c_str()), 0);
            EXPECT_EQ(ReadWhole((folder / "check").string()),
                      "ok\nleaderboards/weekly/eu/bbbbbbbbbbbbbbbbbbbbbbbbbbbb/name\n");
        }
        // A store of a newer server is refused and left as it is.
        Server::OpenDatabase(file.string())->Transact([](Server::Sql& sql) {
            // Without a WHERE every row gets the number, so the highest version is one more than
            // this build knows.
            sql.Execute("UPDATE schema_version SET version = ?", {Server::kSchemaVersion + 1});
        });
        EXPECT_THROW(Server::OpenDatabase(file.string()), Server::StoreError);
        std::filesystem::remove_all(folder);
        return;
    }

    // A database of its own in the fixture's cluster, loaded with the previous version's dump.
    std::string name = "upgrade_";
    // The name goes into the SQL unquoted, where PostgreSQL folds capitals to lower case, but the
    // address further down is not folded. Lowering it here keeps the two equal, and other signs
    // become underscores: `Ab-9` turns into `ab_9`.
    for (const char c : NewDeviceId().substr(0, 16))
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    {
        pqxx::connection admin(cluster);
        // CREATE DATABASE cannot run inside a transaction block, hence the nontransaction.
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
    }
    // Keeps the address up to its last slash and puts the new name after it, so the cluster's
    // address must end in a slash and a database name.
    const std::string address = cluster.substr(0, cluster.rfind('/') + 1) + name;
    {
        pqxx::connection connection(address);
        pqxx::nontransaction(connection).exec(ReadWhole((data / "store-1.postgresql.sql").string()));
    }
    ExpectTheKeptStore(*Server::OpenDatabase(address));
    // PostgreSQL names the index of a primary key after its table with `_pkey` at the end; the
    // last LIKE leaves those out.
    EXPECT_EQ(SessionIndexes(*Server::OpenDatabase(address),
                             "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename LIKE "
                             "'%session' AND indexname NOT LIKE '%pkey' ORDER BY indexname"),
              (std::vector<std::string>{"gs_session_newest_by_account", "session_newest_by_player"}))
        << "PostgreSQL indexes sessions newest first, in place of the old oldest-first indexes";
    ExpectTheKeptStore(*Server::OpenDatabase(address));
    Server::OpenDatabase(address)->Transact(
        [](Server::Sql& sql) { sql.Execute("UPDATE schema_version SET version = ?", {Server::kSchemaVersion + 1}); });
    EXPECT_THROW(Server::OpenDatabase(address), Server::StoreError);
    {
        // Read over a plain connection, since OpenDatabase now refuses this store: the refusal
        // must have left the version as it was.
        pqxx::connection connection(address);
        pqxx::nontransaction reading(connection);
        EXPECT_EQ(reading.exec1("SELECT MAX(version) FROM schema_version")[0].as<std::int64_t>(),
                  Server::kSchemaVersion + 1);
    }
    pqxx::connection admin(cluster);
    // A database cannot be dropped from a connection to itself, so this runs on the cluster's own.
    // FORCE ends sessions still open on it, which would make the drop fail.
    pqxx::nontransaction(admin).exec("DROP DATABASE " + name + " WITH (FORCE)");
}

TEST(SchemaUpgrade, BacksUpAnSQLiteStoreWhileItServesIntoANewFileOfItsOwnersAlone) {
    if (!ClusterAddress().empty()) {
        // Backup is for SQLite stores; on PostgreSQL the call has to throw.
        EXPECT_THROW(OpenServerDatabase()->Backup("/tmp/never-written.db"), Server::StoreError);
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("ulvaro-backup-" + NewDeviceId().substr(0, 12));
    std::filesystem::create_directories(folder);
    const auto store = Server::OpenDatabase((folder / "server.db").string());
    store->Transact([](Server::Sql& sql) {
        sql.Execute("INSERT INTO title_data (key, value) VALUES (?, ?)", {std::string("kept"), std::string("yes")});
    });
    const auto copy = folder / "copy.db";
    store->Backup(copy.string());
    // An exact comparison: the owner may read and write, and no bit is set for the group or for
    // others.
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.db.partial"));
    EXPECT_THROW(store->Backup(copy.string()), Server::StoreError) << "an existing file is never overwritten";
    // The store goes on serving, and the copy is a store of its own.
    store->Transact([](Server::Sql& sql) {
        sql.Execute("INSERT INTO title_data (key, value) VALUES (?, ?)", {std::string("later"), std::string("yes")});
    });
    const auto restored = Server::OpenDatabase(copy.string());
    EXPECT_EQ(One(*restored, "SELECT COUNT(*) FROM title_data WHERE key = 'kept'"), 1);
    // `later` was written after Backup returned. Its absence beside the presence of `kept` shows
    // that the copy does not follow the store it came from.
    EXPECT_EQ(One(*restored, "SELECT COUNT(*) FROM title_data WHERE key = 'later'"), 0);
    EXPECT_EQ(One(*restored, "SELECT MAX(version) FROM schema_version"), Server::kSchemaVersion);
    std::filesystem::remove_all(folder);
}
