/*
 * Seeds a store with made-up players and prints how long the leaderboard's queries, writes and
 * snapshots take on it, first for SQLite and then, where a script is given, for PostgreSQL.
 * `Sample` picks players once, and `Time` runs each kind of query once for every one of them. The
 * order of the steps matters: the plain reads come before the writes that change the ranks, and
 * the whole replies are timed again after each snapshot to show what it costs them.
 */
#include "LeaderboardBench.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <stdexcept>
#include <vector>

#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"

namespace Board = Server::Leaderboard;
using Clock = std::chrono::steady_clock;

namespace {

// A player's row as it was when sampled. The score is not refreshed after the writes, so the
// timings that follow them use only the id and the country.
struct Sampled {
    std::string id;
    std::int64_t score = 0;
    std::string country;
};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// Runs `work` once for each sample and prints the median, the 99th percentile and the worst time in ms.
void Time(const std::string& what, const std::vector<Sampled>& samples, double aim,
          const std::function<void(const Sampled&)>& work) {
    // There must be at least one sample, since the percentiles and the worst time are read from
    // this list unchecked.
    std::vector<double> ms;
    ms.reserve(samples.size());
    for (const Sampled& sample : samples) {
        const auto started = Clock::now();
        work(sample);
        ms.push_back(Seconds(started) * 1000);
    }
    std::ranges::sort(ms);
    // Picks by truncated index: of 1000 sorted times, 0.5 gives index 500 and 0.99 gives index
    // 990. Of 100 times, 0.99 gives index 99, the last, so the 99th percentile and the worst are
    // then the same.
    const auto at = [&](double share) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(share * static_cast<double>(ms.size())))];
    };
    std::cout << "  " << std::left << std::setw(60) << what << std::right << std::fixed << std::setprecision(3)
              << " median " << std::setw(8) << at(0.5) << "  p99 " << std::setw(8) << at(0.99) << "  worst "
              << std::setw(8) << ms.back() << " ms";
    // An aim of 0 or less means that there is none. A missed aim is only printed; it does not fail
    // the run.
    if (aim > 0)
        std::cout << (at(0.99) <= aim ? "  (aim " : "  (MISSES the aim ") << aim << " ms)";
    std::cout << '\n';
}

std::vector<Sampled> Sample(Server::Database& database, int count, std::mt19937_64& random) {
    std::vector<Sampled> samples;
    database.Read([&](Server::Sql& sql) {
        while (static_cast<int>(samples.size()) < count) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Draws a random 16-digit start and takes the first id at or after it, which the store
            // can find through an index on the id instead of skipping over rows. A start beyond
            // the last id gives no row and is drawn again, so the table must not be empty. One
            // player may be sampled twice.
            std::string from(16, '0');
            for (char& letter : from)
                letter = kHex[random() % 16];
            const auto rows = sql.Query(
                "SELECT player_id, score, country FROM leaderboard_entry WHERE player_id >= ? ORDER BY player_id "
                "LIMIT 1",
                {from});
            if (!rows.empty())
                samples.push_back({Server::AsText(rows[0][0]), Server::AsInt(rows[0][1]), Server::AsText(rows[0][2])});
        }
    });
    return samples;
}

void BenchStore(const std::string& kind, const std::string& location, std::int64_t players, int samples) {
    std::cout << kind << ", " << players << " players on the boards:\n";
    const auto database = Server::OpenDatabase(location);
    auto started = Clock::now();
    Board::Seed(*database, players, 1);
    std::cout << "  seeded in " << std::setprecision(1) << std::fixed << Seconds(started) << " s\n";
    started = Clock::now();
    const bool rebuilt = Board::CheckCounts(*database);
    std::cout << "  counts checked against a recount in " << std::setprecision(2) << Seconds(started) << " s"
              << (rebuilt ? ", and rebuilt" : ", and agree") << '\n';
    if (database->Kind() == "PostgreSQL") {
        // The bulk load leaves the store copying gigabytes of its log into the tables for minutes; a server that has
        // run a while is past that, so it is done now rather than during the timings.
        started = Clock::now();
        database->Transact([](Server::Sql& sql) { sql.Execute("CHECKPOINT", {}); });
        std::cout << "  the load written out of the log in " << std::setprecision(1) << Seconds(started) << " s\n";
    }

    // The fixed seed gives both stores the same starting points for their samples. The write
    // timing below goes on drawing from the same generator.
    std::mt19937_64 random(7);
    const std::vector<Sampled> sampled = Sample(*database, samples, random);
    std::int64_t ties = 0;
    database->Read([&](Server::Sql& sql) {
        // An aggregate without grouping gives one row even for no matches, and COALESCE turns its
        // NULL into 0, so the result can be dereferenced unchecked.
        ties = Server::AsInt(*sql.QueryOne("SELECT COALESCE(MAX(n), 0) FROM rank_count WHERE board = ''", {}));
    });
    std::cout << "  the largest group of equal ranks holds " << ties << " players\n";
    // Each call is a read of its own, so the times include what entering and leaving
    // `Database::Read` costs.
    const auto read = [&](const std::function<void(Server::Sql&)>& work) { database->Read(work); };

    Time("top 50, global", sampled, 5, [&](const Sampled&) { read([](Server::Sql& sql) { Board::Top(sql, ""); }); });
    Time("top 50, the player's country", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Top(sql, s.country); }); });
    Time("2 above and 2 below, global", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Close(sql, "", s.score, s.id); }); });
    Time("position from the counts, global", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Position(sql, "", s.score, s.id); }); });
    Time("position from the counts, country", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Position(sql, s.country, s.score, s.id); }); });
    Time("whole reply (top, close, own, total), global", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, "", s.id); }); });
    Time("whole reply, country", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, s.country, s.id); }); });
    // As a server gives it, with the tops kept between replies while no write changes them.
    Board::TopRows tops;
    // `tops` outlives the single call, so a top that one sample loads can serve the next; compare
    // with the same replies above, which pass none.
    Time("whole reply, global, the top kept", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, "", s.id, &tops); }); });
    Time("whole reply, country, the tops kept", sampled, 5,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, s.country, s.id, &tops); }); });
    // Counting is timed for comparison only, on at most 100 players and without an aim. The
    // minimum keeps the range within the list when fewer were sampled.
    const std::vector<Sampled> few(sampled.begin(), sampled.begin() + std::min<std::ptrdiff_t>(100, samples));
    Time("position by counting the index, global", few, 0,
         [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::PositionByCounting(sql, "", s.score, s.id); }); });
    Time("position by counting the index, country", few, 0, [&](const Sampled& s) {
        read([&](Server::Sql& sql) { Board::PositionByCounting(sql, s.country, s.score, s.id); });
    });
    // Each write has a transaction of its own, so the commit is part of its time. The new ranks
    // lie between 0 and 4999.
    Time("write: a new rank, one per commit", sampled, 10, [&](const Sampled& s) {
        const std::int64_t rank = static_cast<std::int64_t>(random() % 5000);
        database->Transact([&](Server::Sql& sql) {
            Board::Put(sql, {.playerId = s.id, .username = "Bench", .country = s.country, .rank = rank, .wins = 1}, 0);
        });
    });
    // The first snapshot adds every board's positions; the second adds them again and deletes the first's.
    for (const char* which : {"first", "second"}) {
        started = Clock::now();
        Board::Snapshot(*database, 0);
        std::cout << "  " << which << " snapshot of every board in batches of " << Board::kBatch
                  << " rows: " << std::setprecision(1) << Seconds(started) << " s\n";
        if (database->Kind() == "PostgreSQL") {
            database->Read([](Server::Sql& sql) {
                // PostgreSQL's statistics view gives an estimate that may lag behind the deletes;
                // -1 is printed when it has no row for the table.
                const auto dead = sql.QueryOne(
                    "SELECT n_dead_tup FROM pg_stat_user_tables WHERE relname = 'leaderboard_snapshot'", {});
                std::cout << "  the snapshot's table holds " << (dead ? Server::AsInt(*dead) : -1) << " dead rows\n";
            });
        }
        const std::string after = std::string(" after the ") + which + " snapshot";
        Time("whole reply, global" + after, sampled, 5,
             [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, "", s.id); }); });
        Time("whole reply, country" + after, sampled, 5,
             [&](const Sampled& s) { read([&](Server::Sql& sql) { Board::Get(sql, s.country, s.id); }); });
    }
    std::int64_t differences = -1;
    // Zero means that the counts maintained alongside the writes still match the rows.
    database->Read([&](Server::Sql& sql) { differences = Board::CountDifferences(sql); });
    std::cout << "  after the writes the counts differ from a recount in " << differences << " places\n";
}

// Gives an empty string when the file is missing or empty.
std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

void LeaderboardBench(std::int64_t players, int samples, const std::filesystem::path& folder,
                      const std::string& postgresScript) {
    BenchStore("SQLite", (folder / "boards.db").string(), players, samples);
    if (postgresScript.empty())
        return;
    const std::filesystem::path cluster = folder / "postgres";
    // The single quotes keep a path with spaces one word for the shell that `std::system` runs.
    const std::string start = "'" + postgresScript + "' start '" + cluster.string() + "'";
    if (std::system(start.c_str()) != 0)
        throw std::runtime_error("The PostgreSQL cluster did not start");
    try {
        // The address file is read only after the start has succeeded.
        BenchStore("PostgreSQL", ReadLine(cluster / "address"), players, samples);
    } catch (...) {
        // The cluster runs outside this process and would outlive a failed bench, so it is stopped
        // here before the failure goes on to the caller.
        std::system(("'" + postgresScript + "' stop '" + cluster.string() + "'").c_str());
        throw;
    }
    std::system(("'" + postgresScript + "' stop '" + cluster.string() + "'").c_str());
}
