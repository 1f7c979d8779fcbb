#include "server/leaderboard/Leaderboard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "server/store/Database.h"

namespace Server::Leaderboard {

namespace {

/// The columns of a row as every board query gives them, with the snapshot's position joined, of the snapshot's
/// `generation`.
std::string RowColumns(std::string_view generation) {
    return "SELECT e.player_id, e.username, e.country, e.duel_rank, e.wins, e.losses, s.position, e.score "
           "FROM leaderboard_entry e LEFT JOIN leaderboard_snapshot s "
           "ON s.generation = " +
           std::string(generation) + " AND s.board = ? AND s.player_id = e.player_id ";
}

/// Each board query in its two forms: over every row, and over the rows of one country. The texts are fixed; only
/// parameters vary.
struct Statements {
    std::string top;
    std::string around;
    std::string position;
    std::string counting;
    std::string fill;
    std::string boundary;
    /// The last of the top rows.
    std::string lastOfTop;
    /// The snapshot's generation, the board's size and version, and the caller's own row with its position, summed as
    /// `position` does from the row's own score and id; the row's columns are empty where the caller has none.
    std::string own;
    /// `own` marked 0 in a first column, and the rows around the caller's, marked with their side as `around` marks
    /// them, each in the columns of the own row: one statement, where each costs a round to the store.
    std::string ownAndAround;
};

/// The statement `own`, whose board's rows `plainWhere` picks. Where the store joins `lateral`ly, the caller's row is
/// joined with the snapshot of the generation read beside it, rather than reading the generation twice.
std::string OwnStatement(const std::string& plainWhere, bool lateral) {
    return "SELECT st.*, o.*, "
           "(SELECT COALESCE(SUM(n), 0) FROM rank_block WHERE board = ? AND block < (o.score >> 6)) + "
           "(SELECT COALESCE(SUM(n), 0) FROM rank_count WHERE board = ? AND score >= ((o.score >> 6) << 6) "
           "AND score < o.score) + "
           "(SELECT COALESCE(SUM(n), 0) FROM tie_count WHERE board = ? AND score = o.score "
           "AND bucket < substr(o.player_id, 1, 2)) + "
           "(SELECT COUNT(*) FROM leaderboard_entry " +
           plainWhere +
           "score = o.score AND player_id >= substr(o.player_id, 1, 2) AND player_id < o.player_id) "
           // A board has one row of size and one of version at most.
           "FROM (SELECT (SELECT generation FROM leaderboard_state WHERE id = 1) AS g, "
           "COALESCE((SELECT n FROM board_size WHERE board = ?), 0) AS total, "
           "COALESCE((SELECT version FROM board_version WHERE board = ?), 0) AS version) AS st "
           "LEFT JOIN " +
           (lateral ? "LATERAL " : "") +
           "(SELECT e.player_id, e.username, e.country, e.duel_rank, e.wins, e.losses, s.position, "
           "e.score FROM leaderboard_entry e LEFT JOIN leaderboard_snapshot s ON s.generation = " +
           (lateral ? "st.g" : "(SELECT generation FROM leaderboard_state WHERE id = 1)") +
           " AND s.board = ? AND s.player_id = e.player_id WHERE e.player_id = ?) AS o ON true";
}

Statements MakeStatements(bool country) {
    const std::string where = country ? "WHERE e.country = ? AND " : "WHERE ";
    const std::string plainWhere = country ? "WHERE country = ? AND " : "WHERE ";
    const std::string columns = RowColumns("?");
    const std::string close = std::to_string(kClose);
    Statements statements{
        .top = columns + (country ? "WHERE e.country = ? " : "") + "ORDER BY e.score, e.player_id LIMIT ?",
        // The rows just above, then those just below, each marked with its side. The count of each side is in the
        // text, not a value: PostgreSQL then keeps one plan of the statement for every caller's row (the same index
        // walk from the caller's keys, whatever they are), where a limit of unknown size made it plan each run anew.
        .around = "SELECT a.*, 1 FROM (" + columns + where +
                  "(e.score, e.player_id) < (?, ?) ORDER BY e.score DESC, e.player_id DESC LIMIT " + close +
                  ") AS a UNION ALL SELECT b.*, 2 FROM (" + columns + where +
                  "(e.score, e.player_id) > (?, ?) ORDER BY e.score, e.player_id LIMIT " + close + ") AS b",
        // The rows of the blocks of lower scores, of lower scores in the same block, of the same score in lower
        // buckets, and of the same bucket with lower ids: one statement, so that a position costs one round to the
        // store, and a few dozen counts whatever the board's size.
        .position =
            "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_block WHERE board = ? AND block < ?) + "
            "(SELECT COALESCE(SUM(n), 0) FROM rank_count WHERE board = ? AND score >= ? AND score < ?) + "
            "(SELECT COALESCE(SUM(n), 0) FROM tie_count WHERE board = ? AND score = ? AND bucket < ?) + "
            "(SELECT COUNT(*) FROM leaderboard_entry " +
            plainWhere + "score = ? AND player_id >= ? AND player_id < ?)",
        .counting = "SELECT COUNT(*) FROM leaderboard_entry " + plainWhere + "(score, player_id) < (?, ?)",
        .fill =
            "INSERT INTO leaderboard_snapshot (generation, board, player_id, position) "
            "SELECT CAST(? AS BIGINT), CAST(? AS TEXT), page.player_id, "
            "CAST(? AS BIGINT) + ROW_NUMBER() OVER (ORDER BY page.score, page.player_id) "
            "FROM (SELECT player_id, score FROM leaderboard_entry " +
            plainWhere +
            "(score, player_id) > (?, ?) ORDER BY score, player_id LIMIT ?) AS page "
            "WHERE true ON CONFLICT DO NOTHING",
        .boundary = "SELECT score, player_id FROM leaderboard_entry " + plainWhere +
                    "(score, player_id) > (?, ?) ORDER BY score, player_id LIMIT 1 OFFSET ?",
        .lastOfTop = "SELECT score, player_id FROM leaderboard_entry " +
                     std::string(country ? "WHERE country = ? " : "") + "ORDER BY score, player_id LIMIT 1 OFFSET ?",
        .own = OwnStatement(plainWhere, false),
    };
    const std::string near = RowColumns("own.g");
    statements.ownAndAround =
        "WITH own AS (" + OwnStatement(plainWhere, true) +
        ") SELECT 0, own.* FROM own UNION ALL SELECT c.side, NULL, NULL, NULL, c.player_id, c.username, c.country, "
        "c.duel_rank, c.wins, c.losses, c.position, c.score, NULL FROM own, LATERAL (SELECT a.*, 1 AS side FROM (" +
        near + where + "(e.score, e.player_id) < (own.score, own.player_id) ORDER BY e.score DESC, e.player_id DESC " +
        "LIMIT " + close + ") AS a UNION ALL SELECT b.*, 2 FROM (" + near + where +
        "(e.score, e.player_id) > (own.score, own.player_id) ORDER BY e.score, e.player_id LIMIT " + close +
        ") AS b) AS c";
    return statements;
}

const Statements& StatementsFor(const Board& board) {
    static const Statements global = MakeStatements(false);
    static const Statements country = MakeStatements(true);
    return board.empty() ? global : country;
}

std::string BucketOf(const std::string& player) {
    return player.substr(0, 2);
}

/// The block of 64 scores that a score lies in; the schema and the recount below shift alike.
constexpr int kBlockShift = 6;

std::int64_t BlockOf(std::int64_t score) {
    return score >> kBlockShift;
}

std::int64_t Generation(Sql& sql) {
    const auto generation = sql.QueryOne("SELECT generation FROM leaderboard_state WHERE id = 1", {});
    return generation ? AsInt(*generation) : 0;
}

std::int64_t Sum(Sql& sql, std::string_view statement, std::initializer_list<SqlValue> parameters) {
    const auto sum = sql.QueryOne(statement, parameters);
    return sum && !std::holds_alternative<std::nullptr_t>(*sum) ? AsInt(*sum) : 0;
}

/// A row of a query that gives `kRowColumns`, at `index`.
Row ReadRow(const SqlRow& columns, std::int64_t index) {
    Row row{.entry = {.playerId = AsText(columns[0]),
                      .username = AsText(columns[1]),
                      .country = AsText(columns[2]),
                      .rank = AsInt(columns[3]),
                      .wins = AsInt(columns[4]),
                      .losses = AsInt(columns[5])},
            .index = index};
    // A row newer than the snapshot had no position then, and shows no change.
    row.pastIndex = std::holds_alternative<std::nullptr_t>(columns[6]) ? index + 1 : AsInt(columns[6]);
    return row;
}

std::vector<Row> TopOf(Sql& sql, const Board& board, std::int64_t generation) {
    const Statements& statements = StatementsFor(board);
    const std::int64_t limit = kTop;
    const std::vector<SqlRow> rows = board.empty() ? sql.Query(statements.top, {generation, board, limit})
                                                   : sql.Query(statements.top, {generation, board, board, limit});
    std::vector<Row> top;
    top.reserve(rows.size());
    for (const SqlRow& row : rows)
        top.push_back(ReadRow(row, static_cast<std::int64_t>(top.size())));
    return top;
}

/// The rows above and below as `around` gives them, in board order, given the position of the row they are close to.
std::pair<std::vector<Row>, std::vector<Row>> ReadClose(const std::vector<SqlRow>& rows, std::int64_t position);

/// The rows above and below, in board order, given the position of the row they are close to: both in one statement,
/// so that they cost one round to the store.
std::pair<std::vector<Row>, std::vector<Row>> CloseTo(Sql& sql, const Board& board, std::int64_t generation,
                                                      std::int64_t score, const std::string& player,
                                                      std::int64_t position) {
    const std::string& statement = StatementsFor(board).around;
    return ReadClose(
        board.empty()
            ? sql.Query(statement, {generation, board, score, player, generation, board, score, player})
            : sql.Query(statement, {generation, board, board, score, player, generation, board, board, score, player}),
        position);
}

std::pair<std::vector<Row>, std::vector<Row>> ReadClose(const std::vector<SqlRow>& rows, std::int64_t position) {
    // Each side in board order by its own keys, whatever order the union hands them over in.
    std::vector<const SqlRow*> above;
    std::vector<const SqlRow*> below;
    for (const SqlRow& row : rows)
        (AsInt(row[8]) == 1 ? above : below).push_back(&row);
    const auto boardOrder = [](const SqlRow* left, const SqlRow* right) {
        return std::make_pair(AsInt((*left)[7]), AsText((*left)[0])) <
               std::make_pair(AsInt((*right)[7]), AsText((*right)[0]));
    };
    std::ranges::sort(above, boardOrder);
    std::ranges::sort(below, boardOrder);
    std::pair<std::vector<Row>, std::vector<Row>> close;
    for (std::size_t i = 0; i < above.size(); ++i)
        close.first.push_back(ReadRow(*above[i], position - static_cast<std::int64_t>(above.size() - i)));
    for (std::size_t i = 0; i < below.size(); ++i)
        close.second.push_back(ReadRow(*below[i], position + 1 + static_cast<std::int64_t>(i)));
    return close;
}

/// Whether a count that was lowered, as its update returned it, came to nothing.
bool Emptied(const std::vector<SqlRow>& left) {
    return !left.empty() && AsInt(left[0][0]) <= 0;
}

/// Count changes, each applied in one order of keys, so that two writes never wait for each other's rows in turn.
struct CountChanges {
    std::map<std::tuple<Board, std::int64_t>, std::int64_t> ranks;
    std::map<std::tuple<Board, std::int64_t>, std::int64_t> blocks;
    std::map<std::tuple<Board, std::int64_t, std::string>, std::int64_t> ties;
    /// Moves only when a row joins or leaves a board, not with a rank.
    std::map<Board, std::int64_t> sizes;

    void Add(const std::string& player, const std::string& country, std::int64_t score, std::int64_t delta) {
        const std::string bucket = BucketOf(player);
        ranks[{Board(), score}] += delta;
        blocks[{Board(), BlockOf(score)}] += delta;
        ties[{Board(), score, bucket}] += delta;
        sizes[Board()] += delta;
        if (!country.empty()) {
            ranks[{country, score}] += delta;
            blocks[{country, BlockOf(score)}] += delta;
            ties[{country, score, bucket}] += delta;
            sizes[country] += delta;
        }
    }

    void Apply(Sql& sql) const {
        for (const auto& [key, delta] : ranks) {
            const auto& [board, score] = key;
            if (delta > 0) {
                sql.Execute(
                    "INSERT INTO rank_count (board, score, n) VALUES (?, ?, ?) "
                    "ON CONFLICT (board, score) DO UPDATE SET n = rank_count.n + excluded.n",
                    {board, score, delta});
            } else if (delta < 0) {
                // Only a count that came to nothing needs its row removed.
                if (Emptied(sql.Query("UPDATE rank_count SET n = n + ? WHERE board = ? AND score = ? RETURNING n",
                                      {delta, board, score}))) {
                    sql.Execute("DELETE FROM rank_count WHERE board = ? AND score = ? AND n <= 0", {board, score});
                }
            }
        }
        for (const auto& [key, delta] : blocks) {
            const auto& [board, block] = key;
            if (delta > 0) {
                sql.Execute(
                    "INSERT INTO rank_block (board, block, n) VALUES (?, ?, ?) "
                    "ON CONFLICT (board, block) DO UPDATE SET n = rank_block.n + excluded.n",
                    {board, block, delta});
            } else if (delta < 0) {
                if (Emptied(sql.Query("UPDATE rank_block SET n = n + ? WHERE board = ? AND block = ? RETURNING n",
                                      {delta, board, block}))) {
                    sql.Execute("DELETE FROM rank_block WHERE board = ? AND block = ? AND n <= 0", {board, block});
                }
            }
        }
        for (const auto& [key, delta] : ties) {
            const auto& [board, score, bucket] = key;
            if (delta > 0) {
                sql.Execute(
                    "INSERT INTO tie_count (board, score, bucket, n) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (board, score, bucket) DO UPDATE SET n = tie_count.n + excluded.n",
                    {board, score, bucket, delta});
            } else if (delta < 0) {
                if (Emptied(sql.Query(
                        "UPDATE tie_count SET n = n + ? WHERE board = ? AND score = ? AND bucket = ? RETURNING n",
                        {delta, board, score, bucket}))) {
                    sql.Execute("DELETE FROM tie_count WHERE board = ? AND score = ? AND bucket = ? AND n <= 0",
                                {board, score, bucket});
                }
            }
        }
        for (const auto& [board, delta] : sizes) {
            if (delta > 0) {
                sql.Execute(
                    "INSERT INTO board_size (board, n) VALUES (?, ?) "
                    "ON CONFLICT (board) DO UPDATE SET n = board_size.n + excluded.n",
                    {board, delta});
            } else if (delta < 0) {
                if (Emptied(sql.Query("UPDATE board_size SET n = n + ? WHERE board = ? RETURNING n", {delta, board})))
                    sql.Execute("DELETE FROM board_size WHERE board = ? AND n <= 0", {board});
            }
        }
    }
};

constexpr std::string_view kRankRecount =
    "SELECT '' AS board, score, COUNT(*) AS n FROM leaderboard_entry GROUP BY score "
    "UNION ALL SELECT country, score, COUNT(*) FROM leaderboard_entry WHERE country <> '' GROUP BY country, score";
constexpr std::string_view kBlockRecount =
    "SELECT '' AS board, (score >> 6) AS block, COUNT(*) AS n FROM leaderboard_entry GROUP BY (score >> 6) "
    "UNION ALL SELECT country, (score >> 6), COUNT(*) FROM leaderboard_entry WHERE country <> '' "
    "GROUP BY country, (score >> 6)";
constexpr std::string_view kTieRecount =
    "SELECT '' AS board, score, substr(player_id, 1, 2) AS bucket, COUNT(*) AS n FROM leaderboard_entry "
    "GROUP BY score, substr(player_id, 1, 2) "
    "UNION ALL SELECT country, score, substr(player_id, 1, 2), COUNT(*) FROM leaderboard_entry WHERE country <> '' "
    "GROUP BY country, score, substr(player_id, 1, 2)";
/// A board without rows has no size row, as it has no counts.
constexpr std::string_view kSizeRecount =
    "SELECT board, COUNT(*) AS n FROM (SELECT '' AS board FROM leaderboard_entry "
    "UNION ALL SELECT country FROM leaderboard_entry WHERE country <> '') AS m GROUP BY board";

/// Deletes the snapshot rows that `where` picks, in batches, each in a transaction of its own.
void DeleteSnapshotRows(Database& database, std::int64_t generation, const Board* board) {
    std::int64_t deleted = 0;
    do {
        database.Transact([&](Sql& sql) {
            if (board) {
                deleted = sql.Execute(
                    "DELETE FROM leaderboard_snapshot WHERE generation = ? AND board = ? AND player_id IN "
                    "(SELECT player_id FROM leaderboard_snapshot WHERE generation = ? AND board = ? LIMIT ?)",
                    {generation, *board, generation, *board, kBatch});
            } else {
                deleted = sql.Execute(
                    "DELETE FROM leaderboard_snapshot WHERE (generation, board, player_id) IN "
                    "(SELECT generation, board, player_id FROM leaderboard_snapshot WHERE generation <> ? LIMIT ?)",
                    {generation, kBatch});
            }
        });
    } while (deleted > 0);
}

/// Numbers the rows of a board into a generation of the snapshot, a batch to a transaction, so that no write waits
/// long for the store.
void FillBoard(Database& database, std::int64_t generation, const Board& board) {
    const Statements& statements = StatementsFor(board);
    std::int64_t score = std::numeric_limits<std::int64_t>::min();
    std::string player;
    std::int64_t base = 0;
    bool more = true;
    while (more) {
        database.Transact([&](Sql& sql) {
            std::vector<SqlRow> last;
            if (board.empty()) {
                sql.Execute(statements.fill, {generation, board, base, score, player, kBatch});
                last = sql.Query(statements.boundary, {score, player, kBatch - 1});
            } else {
                sql.Execute(statements.fill, {generation, board, base, board, score, player, kBatch});
                last = sql.Query(statements.boundary, {board, score, player, kBatch - 1});
            }
            more = !last.empty();
            if (more) {
                score = AsInt(last[0][0]);
                player = AsText(last[0][1]);
                base += kBatch;
            }
        });
    }
}

/// Holds off the writes of other servers that share a PostgreSQL store while the counts are checked or made anew. An
/// SQLite store has one writer at a time already.
void LockBoards(const Database& database, Sql& sql) {
    if (database.Kind() == "PostgreSQL")
        sql.Execute("LOCK TABLE leaderboard_entry, rank_count, tie_count, board_size IN EXCLUSIVE MODE", {});
}

/// Whether a row of that score and id is, or would be, among the top rows of `board` as they stand; on a board of
/// fewer rows every row is.
bool InTop(Sql& sql, const Board& board, const std::vector<std::pair<std::int64_t, std::string>>& keys) {
    const std::string& statement = StatementsFor(board).lastOfTop;
    const std::int64_t offset = kTop - 1;
    const std::vector<SqlRow> last =
        board.empty() ? sql.Query(statement, {offset}) : sql.Query(statement, {board, offset});
    if (last.empty())
        return true;
    const auto lastKey = std::make_pair(AsInt(last[0][0]), AsText(last[0][1]));
    return std::ranges::any_of(keys, [&](const auto& key) { return key <= lastKey; });
}

/// Steps the version of each board whose top a write can change, before the write: a board where the row stood among
/// the top rows, or will stand. `keys` holds, for each board, the row's score and id there before and after.
///
/// Where other transactions write at once, a write that leaves a board's version holds it shared until it commits,
/// and looks again once it holds it: a write that steps the version then waits for it, and a change to the top that
/// committed first is seen. Without that, a write could miss a row that another had just moved out of the top, and the
/// top kept for the other's version would lack its own row.
void StepVersions(Sql& sql, const std::map<Board, std::vector<std::pair<std::int64_t, std::string>>>& keys) {
    // In one order of boards, the global one first, so that two writes never wait for each other's in turn.
    for (const auto& [board, boardKeys] : keys) {
        bool step = InTop(sql, board, boardKeys);
        if (!step && sql.WritesAtOnce()) {
            const std::string_view hold = "SELECT version FROM board_version WHERE board = ? FOR SHARE";
            // A board's first write makes the row to hold.
            if (sql.Query(hold, {board}).empty()) {
                sql.Execute("INSERT INTO board_version (board, version) VALUES (?, 0) ON CONFLICT (board) DO NOTHING",
                            {board});
                sql.Query(hold, {board});
            }
            step = InTop(sql, board, boardKeys);
        }
        if (step) {
            sql.Execute(
                "INSERT INTO board_version (board, version) VALUES (?, 1) "
                "ON CONFLICT (board) DO UPDATE SET version = board_version.version + 1",
                {board});
        }
    }
}

/// Steps the version of every board, after writes that did not look at the tops.
void StepAllVersions(Sql& sql) {
    sql.Execute(
        "INSERT INTO board_version (board, version) SELECT board, 1 FROM board_size WHERE true "
        "ON CONFLICT (board) DO UPDATE SET version = board_version.version + 1",
        {});
}

}  // namespace

TopRows::Rows TopRows::Find(const Board& board, std::int64_t generation, std::int64_t version,
                            Clock::time_point now) const {
    const std::scoped_lock lock(mutex);
    const auto found = kept.find(board);
    if (found == kept.end() || found->second.generation != generation || found->second.version != version ||
        now - found->second.at >= life)
        return nullptr;
    return found->second.rows;
}

void TopRows::Keep(const Board& board, std::int64_t generation, std::int64_t version, Rows rows,
                   Clock::time_point now) {
    const std::scoped_lock lock(mutex);
    Kept& slot = kept[board];
    // A reply that read an older state of the store, and comes later, keeps nothing over the newer rows; at the same
    // state, rows read again start a new life.
    if (slot.rows && std::tie(slot.generation, slot.version) > std::tie(generation, version))
        return;
    slot = Kept{.generation = generation, .version = version, .at = now, .rows = std::move(rows)};
}

const std::vector<Row>& View::Top() const {
    static const std::vector<Row> kNone;
    return top ? *top : kNone;
}

std::int64_t Version(Sql& sql, const Board& board) {
    return Sum(sql, "SELECT COALESCE(MAX(version), 0) FROM board_version WHERE board = ?", {board});
}

bool IsCountry(const std::string& text) {
    return text.size() == 2 && std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

void Put(Sql& sql, const Entry& entry, std::int64_t now) {
    const std::int64_t score = -entry.rank;
    CountChanges changes;
    const std::int64_t added = sql.Execute(
        "INSERT INTO leaderboard_entry (player_id, score, country, username, duel_rank, wins, losses, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO NOTHING",
        {entry.playerId, score, entry.country, entry.username, entry.rank, entry.wins, entry.losses, now});
    // The row's keys on each board that it leaves or joins, for the versions of the boards' tops.
    std::map<Board, std::vector<std::pair<std::int64_t, std::string>>> keys;
    const auto onBoards = [&](const std::string& country, std::int64_t at) {
        keys[Board()].emplace_back(at, entry.playerId);
        if (!country.empty())
            keys[country].emplace_back(at, entry.playerId);
    };
    if (added == 1) {
        // The new row counts among the rows it stands against: its place is its own, before or after.
        onBoards(entry.country, score);
        StepVersions(sql, keys);
        changes.Add(entry.playerId, entry.country, score, 1);
    } else {
        // Takes the row's lock as it reads it, so that two writes of one player move the counts one after the other.
        const std::vector<SqlRow> old = sql.Query(
            "UPDATE leaderboard_entry SET updated_at = updated_at WHERE player_id = ? RETURNING score, country",
            {entry.playerId});
        onBoards(entry.country, score);
        if (!old.empty())
            onBoards(AsText(old[0][1]), AsInt(old[0][0]));
        StepVersions(sql, keys);
        sql.Execute(
            "UPDATE leaderboard_entry SET score = ?, country = ?, username = ?, duel_rank = ?, wins = ?, losses = ?, "
            "updated_at = ? WHERE player_id = ?",
            {score, entry.country, entry.username, entry.rank, entry.wins, entry.losses, now, entry.playerId});
        if (!old.empty()) {
            changes.Add(entry.playerId, AsText(old[0][1]), AsInt(old[0][0]), -1);
            changes.Add(entry.playerId, entry.country, score, 1);
        }
    }
    changes.Apply(sql);
}

void HoldForPuts(Sql& sql, std::vector<std::string> players) {
    if (!sql.WritesAtOnce())
        return;
    std::ranges::sort(players);
    std::set<Board> boards;
    for (const std::string& player : players) {
        const std::vector<SqlRow> row =
            sql.Query("SELECT country FROM leaderboard_entry WHERE player_id = ? FOR UPDATE", {player});
        if (row.empty())
            continue;
        boards.insert(Board());
        if (const std::string country = AsText(row[0][0]); !country.empty())
            boards.insert(country);
    }
    // The global board sorts first, as it does where each put steps its versions.
    for (const Board& board : boards) {
        sql.Execute("INSERT INTO board_version (board, version) VALUES (?, 0) ON CONFLICT (board) DO NOTHING", {board});
        sql.Query("SELECT version FROM board_version WHERE board = ? FOR UPDATE", {board});
    }
}

std::int64_t Position(Sql& sql, const Board& board, std::int64_t score, const std::string& player) {
    const std::string bucket = BucketOf(player);
    const std::string& position = StatementsFor(board).position;
    const std::int64_t block = BlockOf(score);
    const std::int64_t blockStart = block << kBlockShift;
    return board.empty()
               ? Sum(sql, position,
                     {board, block, board, blockStart, score, board, score, bucket, score, bucket, player})
               : Sum(sql, position,
                     {board, block, board, blockStart, score, board, score, bucket, board, score, bucket, player});
}

std::int64_t PositionByCounting(Sql& sql, const Board& board, std::int64_t score, const std::string& player) {
    const std::string& counting = StatementsFor(board).counting;
    return board.empty() ? Sum(sql, counting, {score, player}) : Sum(sql, counting, {board, score, player});
}

std::pair<std::vector<Row>, std::vector<Row>> Close(Sql& sql, const Board& board, std::int64_t score,
                                                    const std::string& player) {
    const std::int64_t generation = Generation(sql);
    const std::int64_t position = Position(sql, board, score, player);
    return CloseTo(sql, board, generation, score, player, position);
}

std::vector<Row> Top(Sql& sql, const Board& board) {
    return TopOf(sql, board, Generation(sql));
}

/// What the statement `own` gave: the board's state and the caller's row, where it has one on that board.
struct OwnState {
    std::int64_t generation = 0;
    std::int64_t version = 0;
    std::int64_t total = 0;
    std::optional<Row> own;
    std::int64_t score = 0;
};

OwnState ReadOwn(const SqlRow& state, const Board& board) {
    OwnState read{.generation = std::holds_alternative<std::nullptr_t>(state[0]) ? 0 : AsInt(state[0]),
                  .version = AsInt(state[2]),
                  .total = AsInt(state[1])};
    constexpr std::ptrdiff_t kOwnFirst = 3;
    const SqlRow own(state.begin() + kOwnFirst, state.end() - 1);
    if (std::holds_alternative<std::nullptr_t>(own[0]) || (!board.empty() && AsText(own[2]) != board))
        return read;
    read.score = AsInt(own[7]);
    read.own = ReadRow(own, AsInt(state.back()));
    return read;
}

View Get(Sql& sql, const Board& board, const std::string& player, TopRows* tops) {
    View view;
    // The board's state, the caller's row and its place in one statement; the top where it is not kept; and the rows
    // around the caller's in one more.
    const std::string& statement = StatementsFor(board).own;
    const std::vector<SqlRow> found =
        board.empty() ? sql.Query(statement, {board, board, board, board, board, board, player})
                      : sql.Query(statement, {board, board, board, board, board, board, board, player});
    const OwnState state = ReadOwn(found.at(0), board);
    view.total = state.total;
    view.top = tops ? tops->Find(board, state.generation, state.version) : nullptr;
    if (!view.top) {
        view.top = std::make_shared<const std::vector<Row>>(TopOf(sql, board, state.generation));
        // Read in the same state of the store as the version beside it.
        if (tops)
            tops->Keep(board, state.generation, state.version, view.top);
    }
    if (!state.own)
        return view;
    view.own = state.own;
    std::tie(view.above, view.below) = CloseTo(sql, board, state.generation, state.score, player, state.own->index);
    return view;
}

View Get(Database& database, const Board& board, const std::string& player, TopRows& tops) {
    // Where each statement is a round to the store and back, and a transaction's words two more (PostgreSQL), the
    // state, the caller's row and the rows around it are one statement, which sees one state of the store alone; the
    // top comes from those kept. Only where the top is not kept for what that statement read is the board read again
    // in a transaction, with the top.
    if (database.Kind() == "PostgreSQL") {
        const std::string& statement = StatementsFor(board).ownAndAround;
        const std::vector<SqlRow> rows =
            board.empty()
                ? database.ReadOne(statement, {board, board, board, board, board, board, player, board, board})
                : database.ReadOne(
                      statement, {board, board, board, board, board, board, board, player, board, board, board, board});
        const auto first = std::ranges::find_if(rows, [](const SqlRow& row) { return AsInt(row.at(0)) == 0; });
        if (first == rows.end())
            throw StoreError("The board's state was not read");
        const OwnState state = ReadOwn(SqlRow(first->begin() + 1, first->end()), board);
        View view{.top = tops.Find(board, state.generation, state.version), .total = state.total};
        if (view.top) {
            if (!state.own)
                return view;
            // Each row around in the columns that `around` gives: the row's, then its side.
            constexpr std::ptrdiff_t kRowFirst = 4;
            constexpr std::ptrdiff_t kRowColumns = 8;
            std::vector<SqlRow> close;
            close.reserve(rows.size());
            for (const SqlRow& row : rows) {
                if (AsInt(row.at(0)) == 0)
                    continue;
                SqlRow& each = close.emplace_back(row.begin() + kRowFirst, row.begin() + kRowFirst + kRowColumns);
                each.push_back(row[0]);
            }
            view.own = state.own;
            std::tie(view.above, view.below) = ReadClose(close, state.own->index);
            return view;
        }
    }
    View view;
    database.Read([&](Sql& sql) { view = Get(sql, board, player, &tops); });
    return view;
}

std::int64_t CountDifferences(Sql& sql) {
    const std::string ranks(kRankRecount);
    const std::string blocks(kBlockRecount);
    const std::string blockTable = "SELECT board, block, n FROM rank_block";
    const std::string ties(kTieRecount);
    const std::string rankTable = "SELECT board, score, n FROM rank_count";
    const std::string tieTable = "SELECT board, score, bucket, n FROM tie_count";
    const std::string sizes(kSizeRecount);
    const std::string sizeTable = "SELECT board, n FROM board_size";
    std::int64_t differences = 0;
    for (const std::string& statement :
         {"SELECT COUNT(*) FROM (" + rankTable + " EXCEPT SELECT * FROM (" + ranks + ") AS r) AS d",
          "SELECT COUNT(*) FROM (SELECT * FROM (" + ranks + ") AS r EXCEPT " + rankTable + ") AS d",
          "SELECT COUNT(*) FROM (" + blockTable + " EXCEPT SELECT * FROM (" + blocks + ") AS r) AS d",
          "SELECT COUNT(*) FROM (SELECT * FROM (" + blocks + ") AS r EXCEPT " + blockTable + ") AS d",
          "SELECT COUNT(*) FROM (" + tieTable + " EXCEPT SELECT * FROM (" + ties + ") AS r) AS d",
          "SELECT COUNT(*) FROM (SELECT * FROM (" + ties + ") AS r EXCEPT " + tieTable + ") AS d",
          "SELECT COUNT(*) FROM (" + sizeTable + " EXCEPT SELECT * FROM (" + sizes + ") AS r) AS d",
          "SELECT COUNT(*) FROM (SELECT * FROM (" + sizes + ") AS r EXCEPT " + sizeTable + ") AS d"}) {
        differences += Sum(sql, statement, {});
    }
    return differences;
}

void RebuildCounts(Sql& sql) {
    sql.Execute("DELETE FROM rank_count", {});
    sql.Execute("DELETE FROM rank_block", {});
    sql.Execute("DELETE FROM tie_count", {});
    sql.Execute("DELETE FROM board_size", {});
    // In the order that a position sums them, so that the rows of one board lie together on the disk.
    sql.Execute("INSERT INTO rank_count (board, score, n) SELECT * FROM (" + std::string(kRankRecount) +
                    ") AS r ORDER BY board, score",
                {});
    sql.Execute("INSERT INTO rank_block (board, block, n) SELECT * FROM (" + std::string(kBlockRecount) +
                    ") AS r ORDER BY board, block",
                {});
    sql.Execute("INSERT INTO tie_count (board, score, bucket, n) SELECT * FROM (" + std::string(kTieRecount) +
                    ") AS r ORDER BY board, score, bucket",
                {});
    sql.Execute("INSERT INTO board_size (board, n) SELECT * FROM (" + std::string(kSizeRecount) + ") AS r", {});
}

void RebuildCounts(Database& database) {
    database.Transact([&](Sql& sql) {
        LockBoards(database, sql);
        RebuildCounts(sql);
    });
}

bool CheckCounts(Database& database) {
    // Compared in one snapshot of the store, which holds up no write; only counts that differ take the writer.
    std::int64_t differences = 0;
    database.Read([&](Sql& sql) { differences = CountDifferences(sql); });
    if (differences == 0)
        return false;
    bool rebuilt = false;
    database.Transact([&](Sql& sql) {
        LockBoards(database, sql);
        differences = CountDifferences(sql);
        if (differences == 0)
            return;
        Engine::Log::Warning("The leaderboard's counts differ from its rows in " + std::to_string(differences) +
                             " places; counting them anew");
        RebuildCounts(sql);
        rebuilt = true;
    });
    return rebuilt;
}

bool SnapshotIfDue(Database& database, std::int64_t now) {
    constexpr std::int64_t kClaimLapse = 3'600'000;
    const std::int64_t today = now / kDayMs;
    bool due = false;
    database.Read([&](Sql& sql) { due = Sum(sql, "SELECT day FROM leaderboard_state WHERE id = 1", {}) < today; });
    if (!due)
        return false;
    bool claimed = false;
    database.Transact([&](Sql& sql) {
        const std::vector<SqlRow> state = sql.Query("SELECT day, claimed_at FROM leaderboard_state WHERE id = 1", {});
        if (state.empty() || AsInt(state[0][0]) >= today)
            return;
        const std::int64_t claimedAt = AsInt(state[0][1]);
        // Another server may be taking it; one that was stopped on the way lets go of its claim after an hour.
        if (now - claimedAt < kClaimLapse)
            return;
        claimed = sql.Execute("UPDATE leaderboard_state SET claimed_at = ? WHERE id = 1 AND claimed_at = ?",
                              {now, claimedAt}) == 1;
    });
    if (claimed)
        Snapshot(database, now);
    return claimed;
}

void Snapshot(Database& database, std::int64_t now) {
    std::int64_t current = 0;
    std::vector<SqlRow> boards;
    database.Read([&](Sql& sql) {
        current = Generation(sql);
        boards = sql.Query("SELECT DISTINCT board FROM rank_count ORDER BY board", {});
    });
    const std::int64_t next = current + 1;
    // What a snapshot stopped on the way left behind.
    DeleteSnapshotRows(database, current, nullptr);
    for (const SqlRow& board : boards)
        FillBoard(database, next, AsText(board[0]));
    database.Transact([&](Sql& sql) {
        sql.Execute("UPDATE leaderboard_state SET generation = ?, day = ?, claimed_at = 0 WHERE id = 1",
                    {next, now / kDayMs});
    });
    DeleteSnapshotRows(database, next, nullptr);
    // Every row of the table is new or deleted now: until the store counts it again, it plans the boards' joins as
    // if the table were as it was, and walks the deleted rows.
    database.Tidy("leaderboard_snapshot");
    Engine::Log::Info("Took the leaderboard's snapshot of " + std::to_string(boards.size()) + " boards");
}

void SnapshotBoard(Database& database, const Board& board) {
    std::int64_t generation = 0;
    database.Read([&](Sql& sql) { generation = Generation(sql); });
    DeleteSnapshotRows(database, generation, &board);
    FillBoard(database, generation, board);
    // The past positions that the board's top shows are new.
    database.Transact([&](Sql& sql) {
        sql.Execute(
            "INSERT INTO board_version (board, version) VALUES (?, 1) "
            "ON CONFLICT (board) DO UPDATE SET version = board_version.version + 1",
            {board});
    });
}

void Seed(Database& database, std::int64_t count, std::uint64_t seed) {
    static constexpr std::array<const char*, 60> kCountries = {
        "US", "DE", "FR", "GB", "IT", "ES", "PL", "NL", "BE", "SE", "NO", "DK", "FI", "AT", "CH",
        "PT", "IE", "CZ", "SK", "HU", "RO", "BG", "GR", "TR", "UA", "RU", "BR", "AR", "MX", "CA",
        "CL", "CO", "PE", "JP", "KR", "CN", "IN", "ID", "TH", "VN", "PH", "MY", "SG", "AU", "NZ",
        "ZA", "EG", "NG", "KE", "MA", "SA", "AE", "IL", "IR", "PK", "BD", "LK", "EE", "LV", "LT"};
    constexpr std::int64_t kRowsPerStatement = 500;
    constexpr int kColumns = 8;
    std::string rowsText;
    for (std::int64_t i = 0; i < kRowsPerStatement; ++i)
        rowsText += i == 0 ? "(?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?)";
    const std::string statement =
        "INSERT INTO leaderboard_entry (player_id, score, country, username, duel_rank, wins, losses, updated_at) "
        "VALUES " +
        rowsText + " ON CONFLICT (player_id) DO NOTHING";
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The store's own accounts take the first rows, so that their logins find themselves on the boards; made-up ids
    // fill the rest.
    std::vector<SqlRow> accounts;
    database.Read([&](Sql& sql) { accounts = sql.Query("SELECT id FROM player ORDER BY id LIMIT ?", {count}); });
    for (std::int64_t start = 0; start < count; start += kBatch) {
        database.Transact([&](Sql& sql) {
            std::vector<SqlValue> values;
            values.reserve(static_cast<std::size_t>(kRowsPerStatement * kColumns));
            for (std::int64_t i = start; i < std::min(count, start + kBatch); ++i) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                std::string id(16, '0');
                std::uint64_t bits = random();
                for (char& letter : id) {
                    letter = kHex[bits & 15U];
                    bits >>= 4U;
                }
                if (i < static_cast<std::int64_t>(accounts.size()))
                    id = AsText(accounts[static_cast<std::size_t>(i)][0]);
                // Three in ten have never won a rank; the others thin out towards the top.
                const double draw = unit(random);
                const std::int64_t rank =
                    draw < 0.3 ? 0
                               : 1 + static_cast<std::int64_t>(5000.0 * ((draw - 0.3) / 0.7) * ((draw - 0.3) / 0.7));
                const std::int64_t wins = static_cast<std::int64_t>(random() % 500);
                values.insert(values.end(), {id, -rank, std::string(kCountries[random() % kCountries.size()]),
                                             "Seeded#" + std::to_string(i), rank, wins, wins / 2, std::int64_t{0}});
                const bool last = i + 1 == std::min(count, start + kBatch);
                if (static_cast<std::int64_t>(values.size()) == kRowsPerStatement * kColumns || last) {
                    // The last statement of all may be short: its rows are padded with copies of its first, which the
                    // conflict clause drops.
                    const std::vector<SqlValue> first(values.begin(), values.begin() + kColumns);
                    while (static_cast<std::int64_t>(values.size()) < kRowsPerStatement * kColumns)
                        values.insert(values.end(), first.begin(), first.end());
                    sql.ExecuteList(statement, values);
                    values.clear();
                }
            }
        });
    }
    RebuildCounts(database);
    database.Transact(StepAllVersions);
    // PostgreSQL plans by what it knows of a table, and knows nothing of rows just added until its next analysis.
    if (database.Kind() == "PostgreSQL") {
        database.Transact(
            [](Sql& sql) { sql.Execute("ANALYZE leaderboard_entry, rank_count, rank_block, tie_count", {}); });
    }
}

}  // namespace Server::Leaderboard
