/*
 * Picks the engine that a store's address names, and holds what both engines share: the reading of
 * column values, the schema's text and the steps that bring an older store up to it. Those steps
 * count on their order. The version is read and checked before anything changes, missing columns
 * are added before the schema's statements run, and the version is marked last, so that a store
 * marked as current has its tables and columns too. The helpers keep no state and work through the
 * `Sql` they are given, inside the caller's transaction.
 */
#include "server/store/Database.h"

#include "server/store/PostgresDatabase.h"
#include "server/store/SqliteDatabase.h"

namespace Server {

// A null column is not the same as no row: the first gives an optional that holds `nullptr_t`, the
// second an empty optional. A caller that may meet either tests for both, as `ReadSchemaVersion`
// does.
std::optional<SqlValue> Sql::QueryOne(std::string_view statement, std::initializer_list<SqlValue> parameters) {
    // All the rows are fetched before the first is picked, so a statement that could match many
    // needs its own LIMIT or an aggregate.
    std::vector<SqlRow> rows = Query(statement, parameters);
    if (rows.empty() || rows.front().empty())
        return std::nullopt;
    return std::move(rows.front().front());
}

std::unique_ptr<Database> OpenDatabase(const std::string& location, std::size_t connections) {
    // The match is exact and minds case: a scheme in capitals, or a `host=` connection string, is
    // taken for the name of an SQLite file.
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        return std::make_unique<PostgresDatabase>(location, connections);
    }
    // `connections` has no part here; it bounds the PostgreSQL store alone.
    return std::make_unique<SqliteDatabase>(location);
}

// Takes an integer or a text that is wholly one, so callers need not know which store a row came
// from. Null fits neither branch and throws, so a column that may be null is tested before it
// comes here.
std::int64_t AsInt(const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // PostgreSQL hands every column over as text.
        try {
            std::size_t used = 0;
            // An empty text or one without digits throws `invalid_argument`, and a number too
            // large throws `out_of_range`. The catch swallows both, so that they end in the same
            // `StoreError` as any other bad value.
            const std::int64_t number = std::stoll(*text, &used);
            // `stoll` stops at the first character that does not belong to the number. For `42` it
            // used 2 of 2 characters and the number is given; for `42a` it used 2 of 3, and the
            // text falls through to the error.
            if (used == text->size())
                return number;
        } catch (const std::exception&) {
        }
    }
    throw StoreError("A column is not a whole number");
}

// The reference points into `value` and lasts only as long as it does, so the result of a
// temporary must not be kept. Unlike in `AsInt` nothing is converted: an integer or a null throws.
const std::string& AsText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    throw StoreError("A column is not a text");
}

void CheckSchemaVersion(std::int64_t found, std::string_view where) {
    // With `kSchemaVersion` at 3, a store at 4 is refused, while 3 and older pass.
    if (found > kSchemaVersion) {
        throw StoreError("The store " + std::string(where) + " holds schema version " + std::to_string(found) +
                         ", written by a newer server; this one knows versions up to " +
                         std::to_string(kSchemaVersion) + " and leaves it as it is");
    }
}

// The `schema_version` table must exist already, or the query itself fails. An empty result means
// that the table holds no version.
std::optional<std::int64_t> ReadSchemaVersion(Sql& sql) {
    const std::optional<SqlValue> found = sql.QueryOne("SELECT MAX(version) FROM schema_version", {});
    // `MAX` without a GROUP BY gives one row even over an empty table, with null in it. The null
    // test is therefore what catches a table without rows; without it `AsInt` would throw.
    if (!found || std::holds_alternative<std::nullptr_t>(*found))
        return std::nullopt;
    return AsInt(*found);
}

// `CREATE TABLE IF NOT EXISTS` leaves an existing table as it is, so a column added to the
// schema's text alone reaches new tables only. Older stores get it from a step here.
void UpgradeColumns(Sql& sql, std::int64_t found,
                    const std::function<bool(std::string_view, std::string_view)>& hasColumn) {
    // The 3 is the version that brought `base_version`, and stays 3 when `kSchemaVersion` rises.
    // It leaves the whole function, so a later version's step placed below it would be skipped for
    // a store at 3.
    if (found >= 3)
        return;
    for (const std::string_view table : {"saved_game", "saved_game_conflict"}) {
        // `account_id` shows whether the table is there at all: altering a missing one would fail,
        // and the schema makes it with the new column included. The test of `base_version` keeps
        // the column from being added twice.
        if (hasColumn(table, "account_id") && !hasColumn(table, "base_version")) {
            // A parameter cannot stand for a table's name, so the name is joined in, from the two
            // literals above. Rows already there need a value for a NOT NULL column, and the
            // default gives them 0.
            sql.Execute("ALTER TABLE " + std::string(table) + " ADD COLUMN base_version BIGINT NOT NULL DEFAULT 0", {});
        }
    }
}

void MarkSchemaVersion(Sql& sql) {
    // The table has no key to upsert on, so clearing it first is what keeps it at one row. Should
    // the insert fail, the rollback of the shared transaction brings the old version back.
    sql.Execute("DELETE FROM schema_version", {});
    sql.Execute("INSERT INTO schema_version (version) VALUES (?)", {kSchemaVersion});
}

// Can run again over a store that has it all: tables and indexes are made only where absent, and
// the inserts skip a key that exists or, for `rank_block`, a table that has rows. A new statement
// has to keep to this, and to come after the tables it references or reads, as `rank_block`
// follows `rank_count`.
std::string_view Schema() {
    // `COLLATE "C"` compares bytes, so PostgreSQL orders the ids alike in any locale. The shift
    // that gives a block rounds down for negative scores too: -100 >> 6 is -2, the block from -128
    // to -65.
    return R"sql(
CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS player (
    id TEXT COLLATE "C" PRIMARY KEY,
    created_at BIGINT NOT NULL,
    last_login_at BIGINT NOT NULL,
    data_version BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS credential (
    hash TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    player_id TEXT COLLATE "C" NOT NULL REFERENCES player (id)
);
CREATE TABLE IF NOT EXISTS session (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT COLLATE "C" NOT NULL REFERENCES player (id),
    issued_at BIGINT NOT NULL,
    used_at BIGINT NOT NULL
);
-- Each store indexes the sessions, and those of game services below, by their owner in its own way, after these.
CREATE TABLE IF NOT EXISTS user_data (
    player_id TEXT COLLATE "C" NOT NULL REFERENCES player (id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    permission TEXT NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS title_data (key TEXT PRIMARY KEY, value TEXT NOT NULL);
-- A new store lets every build of the game play online until an operator raises the least version.
INSERT INTO title_data (key, value) VALUES ('minVersionAndroid', '0.1.0') ON CONFLICT (key) DO NOTHING;
CREATE TABLE IF NOT EXISTS player_event (
    player_id TEXT COLLATE "C" NOT NULL REFERENCES player (id),
    name TEXT NOT NULL,
    body TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS player_event_by_time ON player_event (at);
CREATE INDEX IF NOT EXISTS player_event_by_player ON player_event (player_id, at);
CREATE TABLE IF NOT EXISTS gs_account (
    id TEXT COLLATE "C" PRIMARY KEY,
    secret_hash TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS gs_session (
    token_hash TEXT PRIMARY KEY,
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    issued_at BIGINT NOT NULL,
    used_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS gs_auth_code (
    code_hash TEXT PRIMARY KEY,
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    expires_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS gs_achievement (
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    achievement_id TEXT NOT NULL,
    unlocked_at BIGINT NOT NULL,
    PRIMARY KEY (account_id, achievement_id)
);
CREATE TABLE IF NOT EXISTS saved_game (
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    name TEXT NOT NULL,
    version BIGINT NOT NULL,
    description TEXT NOT NULL,
    played_ms BIGINT NOT NULL,
    data TEXT NOT NULL,
    cover_name TEXT NOT NULL,
    modified_at BIGINT NOT NULL,
    base_version BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (account_id, name)
);
CREATE TABLE IF NOT EXISTS saved_game_conflict (
    id TEXT PRIMARY KEY,
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    name TEXT NOT NULL,
    description TEXT NOT NULL,
    played_ms BIGINT NOT NULL,
    data TEXT NOT NULL,
    cover_name TEXT NOT NULL,
    modified_at BIGINT NOT NULL,
    base_version BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS saved_game_conflict_by_save ON saved_game_conflict (account_id, name);
CREATE TABLE IF NOT EXISTS saved_game_cover (
    name TEXT PRIMARY KEY,
    account_id TEXT COLLATE "C" NOT NULL REFERENCES gs_account (id),
    png TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS dev_payment (
    player_id TEXT COLLATE "C" NOT NULL REFERENCES player (id),
    sequence BIGINT NOT NULL,
    kind TEXT NOT NULL,
    code TEXT NOT NULL,
    amount BIGINT NOT NULL,
    message TEXT NOT NULL,
    reply TEXT,
    charged BIGINT NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (player_id, sequence)
);
CREATE TABLE IF NOT EXISTS realtime_node (path TEXT COLLATE "C" PRIMARY KEY, value TEXT NOT NULL);
-- The realtime tree's changes, numbered in the order the store took them, and the number of the last: a server whose
-- tree holds an older one reads what followed before it writes, and a write counted from an older one is refused.
CREATE TABLE IF NOT EXISTS realtime_change (
    change_number BIGINT PRIMARY KEY,
    path TEXT NOT NULL,
    value TEXT NOT NULL,
    uid TEXT NOT NULL,
    player TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS realtime_version (id BIGINT PRIMARY KEY, last_change BIGINT NOT NULL);
-- The account that made each standing entry of the lobby, lobby/(entry), and each of its rooms, lobby/rooms/(room), which
-- the counts of what one account may keep there read: a server that starts knows them all, however many changes ago
-- they were made.
CREATE TABLE IF NOT EXISTS realtime_maker (entry TEXT COLLATE "C" PRIMARY KEY, uid TEXT NOT NULL);
-- The writes that each link set to run on its end, by the server and the run of it that holds the link, so that a
-- survivor of a server that ended without closing its links runs them; in their order, by place.
CREATE TABLE IF NOT EXISTS realtime_held_write (
    node TEXT COLLATE "C" NOT NULL,
    run TEXT COLLATE "C" NOT NULL,
    link BIGINT NOT NULL,
    place BIGINT NOT NULL,
    path TEXT NOT NULL,
    value TEXT NOT NULL,
    uid TEXT NOT NULL,
    player TEXT NOT NULL,
    PRIMARY KEY (node, run, link, place)
);
INSERT INTO realtime_version (id, last_change) VALUES (1, 0) ON CONFLICT (id) DO NOTHING;
CREATE TABLE IF NOT EXISTS username (player_id TEXT COLLATE "C" PRIMARY KEY, folded TEXT COLLATE "C" NOT NULL);
CREATE INDEX IF NOT EXISTS username_folded ON username (folded);
-- The duel players' boards (score = -rank, so that every order is ascending), the counts that give a position without
-- counting the rows ahead, and the daily snapshot of each board's positions.
CREATE TABLE IF NOT EXISTS leaderboard_entry (
    player_id TEXT COLLATE "C" PRIMARY KEY,
    score BIGINT NOT NULL,
    country TEXT COLLATE "C" NOT NULL,
    username TEXT NOT NULL,
    duel_rank BIGINT NOT NULL,
    wins BIGINT NOT NULL,
    losses BIGINT NOT NULL,
    updated_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS leaderboard_global ON leaderboard_entry (score, player_id);
CREATE INDEX IF NOT EXISTS leaderboard_country ON leaderboard_entry (country, score, player_id);
CREATE TABLE IF NOT EXISTS rank_count (
    board TEXT COLLATE "C" NOT NULL,
    score BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (board, score)
);
CREATE TABLE IF NOT EXISTS tie_count (
    board TEXT COLLATE "C" NOT NULL,
    score BIGINT NOT NULL,
    bucket TEXT COLLATE "C" NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (board, score, bucket)
);
-- The rows of each block of 64 scores (block = score >> 6), so that a position sums a few blocks and the counts of
-- one block rather than the count of every score above it. A store that had no blocks has them summed from its counts.
CREATE TABLE IF NOT EXISTS rank_block (
    board TEXT COLLATE "C" NOT NULL,
    block BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (board, block)
);
INSERT INTO rank_block (board, block, n) SELECT board, (score >> 6), SUM(n) FROM rank_count
    WHERE NOT EXISTS (SELECT 1 FROM rank_block) GROUP BY board, (score >> 6);
CREATE TABLE IF NOT EXISTS board_size (board TEXT COLLATE "C" PRIMARY KEY, n BIGINT NOT NULL);
-- Stepped by every write that can change a board's top rows, so that a server may keep them between replies.
CREATE TABLE IF NOT EXISTS board_version (board TEXT COLLATE "C" PRIMARY KEY, version BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS leaderboard_snapshot (
    generation BIGINT NOT NULL,
    board TEXT COLLATE "C" NOT NULL,
    player_id TEXT COLLATE "C" NOT NULL,
    position BIGINT NOT NULL,
    PRIMARY KEY (generation, board, player_id)
);
CREATE TABLE IF NOT EXISTS leaderboard_state (
    id BIGINT PRIMARY KEY,
    generation BIGINT NOT NULL,
    day BIGINT NOT NULL,
    claimed_at BIGINT NOT NULL
);
INSERT INTO leaderboard_state (id, generation, day, claimed_at) VALUES (1, 0, -1, 0) ON CONFLICT (id) DO NOTHING;
-- Each player's duel standing as the server keeps it: the duel record's dp_r and dp_mR, and the board row, follow it.
CREATE TABLE IF NOT EXISTS duel_standing (
    player_id TEXT COLLATE "C" PRIMARY KEY REFERENCES player (id),
    duel_rank BIGINT NOT NULL,
    max_rank BIGINT NOT NULL,
    wins BIGINT NOT NULL,
    losses BIGINT NOT NULL,
    updated_at BIGINT NOT NULL
);
-- The duels that moved the standings: each round of a room, or a ticket of a duel against a bot (player1 empty), with
-- what its start charged each side, and the server that began it where several share the store. The outcome stays
-- empty until the duel is settled: 'won0', 'won1', 'none', or
-- 'lapsed' for a duel against a bot whose end never came.
CREATE TABLE IF NOT EXISTS duel (
    id TEXT COLLATE "C" NOT NULL,
    round BIGINT NOT NULL,
    player0 TEXT COLLATE "C" NOT NULL,
    player1 TEXT COLLATE "C" NOT NULL,
    charge0 BIGINT NOT NULL,
    charge1 BIGINT NOT NULL,
    began_at BIGINT NOT NULL,
    began_by TEXT COLLATE "C" NOT NULL DEFAULT '',
    outcome TEXT,
    settled_at BIGINT,
    PRIMARY KEY (id, round)
);
CREATE INDEX IF NOT EXISTS duel_open ON duel (id) WHERE outcome IS NULL;
)sql";
}

}  // namespace Server
