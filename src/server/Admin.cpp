/*
 * Gives the server program its `admin` commands, which work on the store without going through the
 * server's routes. `AddAdminCommands` only describes them to the parser; while the command line is
 * parsed, a callback notes the chosen name in `AdminCommand`. `RunAdmin` then opens the store and
 * picks the work by comparing that name as text, so a name has to be spelled alike in both places.
 */
#include "server/Admin.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "server/Clock.h"
#include "server/Secrets.h"
#include "server/Server.h"
#include "server/backend/BackendRoutes.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace Server {

void AddAdminCommands(CLI::App& commandLine, AdminCommand& command) {
    CLI::App* admin = commandLine.add_subcommand("admin", "work on the store directly")->fallthrough();
    // Exactly one command a run, which is why they can all share the one `arguments` list.
    admin->require_subcommand(1);
    const auto add = [&](const std::string& name, const std::string& about, int count) {
        CLI::App* sub = admin->add_subcommand(name, about)->fallthrough();
        sub->add_option("arguments", command.arguments)->expected(count);
        // `command` is held by reference and must outlive the parsing; `name` is copied, because
        // it refers to a temporary that is gone when the callback runs.
        sub->callback([&command, name] {
            command.chosen = true;
            command.what = name;
        });
    };
    add("title-set", "title-set KEY VALUE: sets a key of the title's data", 2);
    add("title-get", "title-get KEY: prints a key of the title's data", 1);
    add("user-data", "user-data PLAYER: prints a player's data, a key a line", 1);
    add("achievements", "achievements ACCOUNT: lists a game-services account's unlocked achievements, one a line", 1);
    add("seed-players", "seed-players N: makes N accounts whose device keys are SeededDeviceKey(0 .. N-1)", 1);
    CLI::App* board = admin->add_subcommand("leaderboard", "work on the duel players' boards")->fallthrough();
    board->require_subcommand(1);
    CLI::App* seed = board->add_subcommand("seed", "seed N [--seed S]: adds N made-up players to the boards");
    seed->add_option("count", command.arguments)->expected(1)->required();
    seed->add_option("--seed", command.seed, "the same seed makes the same players");
    seed->callback([&command] {
        command.chosen = true;
        // The two words are joined into one name, as `RunAdmin` looks for it. A name that it does
        // not know would do nothing and still report success.
        command.what = "leaderboard seed";
    });
    board->add_subcommand("rebuild", "counts the boards' positions anew")->callback([&command] {
        command.chosen = true;
        command.what = "leaderboard rebuild";
    });
    board->add_subcommand("check", "compares the boards' counts with a recount, and rebuilds them if they differ")
        ->callback([&command] {
            command.chosen = true;
            command.what = "leaderboard check";
        });
    board->add_subcommand("snapshot", "takes the boards' daily snapshot now")->callback([&command] {
        command.chosen = true;
        command.what = "leaderboard snapshot";
    });
    add("backup", "backup FILE: copies the whole store, while the server runs, into a new SQLite file", 1);
    admin->add_subcommand("accounts", "lists the players, one id a line")->fallthrough()->callback([&command] {
        command.chosen = true;
        command.what = "accounts";
    });
}

// The key depends on the index alone, so a load test can work out the keys of seeded players
// without reading the store. Short keys are filled up with dashes at the end, after the digits,
// which keeps the keys of different indexes apart.
std::string SeededDeviceKey(std::int64_t index) {
    std::string key = "seeded-device-" + std::to_string(index);
    if (key.size() < Wire::Backend::kDeviceId.minLength)
        key.resize(Wire::Backend::kDeviceId.minLength, '-');
    return key;
}

namespace {

void SeedPlayers(Database& database, std::int64_t count) {
    // A transaction for each batch keeps any one of them from growing with the count: 25,000
    // players take three, the last with 5,000. A count of 0 or less makes none.
    constexpr std::int64_t kBatch = 10'000;
    const std::int64_t now = Clock().Now();
    for (std::int64_t start = 0; start < count; start += kBatch) {
        database.Transact([&](Sql& sql) {
            for (std::int64_t i = start; i < std::min(count, start + kBatch); ++i) {
                const std::string id = Secrets::MakeHexId(8);
                sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, ?, ?)", {id, now, now});
                // The stored hash covers the word "device:" and the key together, so whatever
                // looks a device up has to hash the same text. A second run starts at index 0
                // again and makes the same keys.
                sql.Execute("INSERT INTO credential (hash, kind, player_id) VALUES (?, 'device', ?)",
                            {Secrets::Hash("device:" + SeededDeviceKey(i)), id});
            }
        });
    }
}

}  // namespace

int RunAdmin(const ServerOptions& options, const AdminCommand& command) {
    const std::unique_ptr<Database> database = OpenStore(options);
    const auto& arguments = command.arguments;
    // The commands from here to the snapshot are handed the database itself rather than an open
    // transaction; the short reads and writes further down share a single one.
    if (command.what == "backup") {
        database->Backup(arguments[0]);
        // Printed only once the copy has returned, so a script can take the line as the name of a
        // finished backup.
        std::cout << arguments[0] << '\n';
        return EXIT_SUCCESS;
    }
    if (command.what == "seed-players") {
        SeedPlayers(*database, std::stoll(arguments[0]));
        return EXIT_SUCCESS;
    }
    if (command.what == "leaderboard seed") {
        Leaderboard::Seed(*database, std::stoll(arguments[0]), command.seed);
        return EXIT_SUCCESS;
    }
    if (command.what == "leaderboard rebuild") {
        Leaderboard::RebuildCounts(*database);
        return EXIT_SUCCESS;
    }
    if (command.what == "leaderboard check") {
        // True from `CheckCounts` means that the counts differed and were rebuilt. Both outcomes
        // exit with success, so a script has to read the word to tell them apart.
        std::cout << (Leaderboard::CheckCounts(*database) ? "rebuilt" : "agree") << '\n';
        return EXIT_SUCCESS;
    }
    if (command.what == "leaderboard snapshot") {
        Leaderboard::Snapshot(*database, Clock().Now());
        return EXIT_SUCCESS;
    }
    // Lives outside the transaction so that the lambda can hand the exit status out; only
    // `title-get` changes it.
    int status = EXIT_SUCCESS;
    database->Transact([&](Sql& sql) {
        if (command.what == "title-set") {
            // Comes before the write, so a key that breaks the wire's rules does not reach the
            // table.
            Wire::Check("key", arguments[0], Wire::Backend::kDataKey);
            // Setting a key that is there already replaces its value, so the command can be
            // repeated.
            sql.Execute(
                "INSERT INTO title_data (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = "
                "excluded.value",
                {arguments[0], arguments[1]});
        } else if (command.what == "title-get") {
            const auto value = sql.QueryOne("SELECT value FROM title_data WHERE key = ?", {arguments[0]});
            if (value)
                std::cout << AsText(*value) << '\n';
            // A missing key prints nothing and fails, which tells it apart from a key whose value
            // is empty: that one prints a blank line and succeeds.
            status = value ? EXIT_SUCCESS : EXIT_FAILURE;
        } else if (command.what == "user-data") {
            // A player without data, or one that does not exist, gives no lines and still success.
            // The order by key keeps two listings easy to compare.
            for (const SqlRow& row : sql.Query(
                     "SELECT key, permission, value FROM user_data WHERE player_id = ? ORDER BY key", {arguments[0]})) {
                std::cout << AsText(row[0]) << ' ' << AsText(row[1]) << ' ' << AsText(row[2]) << '\n';
            }
        } else if (command.what == "achievements") {
            for (const SqlRow& row :
                 sql.Query("SELECT achievement_id FROM gs_achievement WHERE account_id = ? ORDER BY achievement_id",
                           {arguments[0]})) {
                std::cout << AsText(row[0]) << '\n';
            }
        } else if (command.what == "accounts") {
            for (const SqlRow& row : sql.Query("SELECT id FROM player ORDER BY id", {}))
                std::cout << AsText(row[0]) << '\n';
        }
    });
    return status;
}

}  // namespace Server
