#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Server {

class Database;
class Sql;

/// The duel players' boards: one global board, and one board for each country that a player names.
///
/// A row's order is by rank, highest first, and among equal ranks by player id in byte order, so every position is
/// unique. Rows are kept with score = -rank, so that every order is ascending. A position is never found by counting
/// the rows ahead: two small tables count the rows of each score (`rank_count`) and of each score and bucket, the first
/// two letters of the player id (`tie_count`), and are moved in the transaction of each write. A position then costs
/// the sum of a few counts and a count of the rows ahead within one bucket, at a million players as at ten.
namespace Leaderboard {

inline constexpr int kTop = 50;
inline constexpr int kClose = 2;
inline constexpr std::int64_t kBatch = 10'000;
inline constexpr std::int64_t kDayMs = 86'400'000;

/// A board's name: the empty text for the global board, else the two letters of a country.
using Board = std::string;

/// A player's row as a write gives it. The name and rank are those of the player's own stored data.
struct Entry {
    std::string playerId;
    std::string username;
    /// Two letters A-Z, or the empty text for none.
    std::string country;
    std::int64_t rank = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
};

/// A row as a board shows it.
struct Row {
    Entry entry;
    /// Zero-based.
    std::int64_t index = 0;
    /// One-based: the position at the last daily snapshot, or the current one for a row newer than it.
    std::int64_t pastIndex = 0;
};

/// What a player sees of one board.
struct View {
    /// The top rows, shared with those kept between replies; null where no board was read.
    std::shared_ptr<const std::vector<Row>> top;
    /// The rows just above and just below the player's own, in board order; empty without an own row.
    std::vector<Row> above;
    std::vector<Row> below;
    std::optional<Row> own;
    std::int64_t total = 0;

    /// The top rows, none where no board was read.
    const std::vector<Row>& Top() const;
};

/// The top rows of each board as a reply last read them, kept between replies. The store steps a board's version with
/// every write that can change its top, in that write's transaction, so rows kept for the version and snapshot
/// generation that a reply reads stand for the rows it would read; at any other version they are read again.
///
/// Rows are kept for a short while at most: a server of an older release that shares the store, as during a rolling
/// deploy, writes without stepping the version, and the top that it changes shows no later than that.
class TopRows {
public:
    using Rows = std::shared_ptr<const std::vector<Row>>;
    using Clock = std::chrono::steady_clock;

    explicit TopRows(Clock::duration life = std::chrono::seconds(1)) : life(life) {}

    /// The rows kept for `board` at that generation and version, and no longer than their life, or null.
    Rows Find(const Board& board, std::int64_t generation, std::int64_t version,
              Clock::time_point now = Clock::now()) const;
    void Keep(const Board& board, std::int64_t generation, std::int64_t version, Rows rows,
              Clock::time_point now = Clock::now());

private:
    struct Kept {
        std::int64_t generation = 0;
        std::int64_t version = 0;
        Clock::time_point at;
        Rows rows;
    };
    Clock::duration life;
    mutable std::mutex mutex;
    /// One entry a board: the global board and at most one a country.
    std::unordered_map<Board, Kept> kept;
};

/// Whether a text is a country as the boards keep it: two letters A-Z.
bool IsCountry(const std::string& text);

/// Writes the player's row and moves the counts, inside the caller's transaction.
void Put(Sql& sql, const Entry& entry, std::int64_t now);
/// Holds, for the rest of the caller's transaction, the rows of `players` and then the version of every board that
/// they stand on, each in one order, where other transactions write at once. A transaction that puts more than one row
/// takes this first: each put holds the version of the boards it leaves unstepped and may step it at the next, and two
/// such transactions that held one version shared would each wait for the other to let go of it.
void HoldForPuts(Sql& sql, std::vector<std::string> players);

/// The top of `board`, the rows around `player` and the player's own row; read in one snapshot of the store. With
/// `tops`, the top rows come from there while the board's version stands, and are kept there when read.
View Get(Sql& sql, const Board& board, const std::string& player, TopRows* tops = nullptr);
/// The same, read from `database`, with the top rows from `tops` while the board's version stands.
View Get(Database& database, const Board& board, const std::string& player, TopRows& tops);
/// The version of `board` that the writes which change its top step.
std::int64_t Version(Sql& sql, const Board& board);

/// The zero-based position of a row of `board` with that score and id, from the count tables.
std::int64_t Position(Sql& sql, const Board& board, std::int64_t score, const std::string& player);
/// The same by counting the rows ahead in the index, which grows with the board; for comparison only.
std::int64_t PositionByCounting(Sql& sql, const Board& board, std::int64_t score, const std::string& player);
/// The rows just above and just below a row of that score and id, in board order, from one position.
std::pair<std::vector<Row>, std::vector<Row>> Close(Sql& sql, const Board& board, std::int64_t score,
                                                    const std::string& player);
/// The first `kTop` rows of the board.
std::vector<Row> Top(Sql& sql, const Board& board);

/// The number of count rows that differ from a recount of the rows, either way.
std::int64_t CountDifferences(Sql& sql);
/// Makes the count tables anew from the rows.
void RebuildCounts(Sql& sql);
/// The same in a transaction of its own, with the writes of other servers held off meanwhile.
void RebuildCounts(Database& database);
/// Checks the count tables against a recount, and rebuilds them when they differ, holding off writes only then. Gives
/// whether it rebuilt.
bool CheckCounts(Database& database);

/// Takes the daily snapshot of every board, in batches, when the last one is of an earlier UTC day than `now` and no
/// other server is taking it. Gives whether it took one.
bool SnapshotIfDue(Database& database, std::int64_t now);
/// Takes the snapshot of every board now, as a new generation that replaces the last when it is whole.
void Snapshot(Database& database, std::int64_t now);
/// Takes the snapshot of one board again, within the current generation.
void SnapshotBoard(Database& database, const Board& board);

/// Fills the boards with `count` rows of made-up players, the same for the same `seed`: 60 countries, three in ten
/// players at rank 0. Then rebuilds the counts.
void Seed(Database& database, std::int64_t count, std::uint64_t seed);

}  // namespace Leaderboard

}  // namespace Server
