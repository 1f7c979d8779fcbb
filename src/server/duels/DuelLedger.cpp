#include "server/duels/DuelLedger.h"

#include <charconv>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/base/Log.h"
#include "rules/DuelStakes.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"

namespace Server {

namespace {

/// A rank as the duel record holds it: a 32-bit whole number that is never negative.
std::int64_t Bounded(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, INT32_MAX);
}

/// A rank that a player's user data held before the server kept standings.
std::int64_t Legacy(const std::optional<SqlValue>& stored) {
    if (!stored)
        return 0;
    const std::string& text = AsText(*stored);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? Bounded(value) : 0;
}

std::optional<Standing> Stored(Sql& sql, const std::string& player) {
    const std::vector<SqlRow> rows =
        sql.Query("SELECT duel_rank, max_rank, wins, losses FROM duel_standing WHERE player_id = ?", {player});
    if (rows.empty())
        return std::nullopt;
    const SqlRow& row = rows.front();
    return Standing{.rank = AsInt(row[0]), .maxRank = AsInt(row[1]), .wins = AsInt(row[2]), .losses = AsInt(row[3])};
}

/// Writes the duel record's keys that show the standing.
void Mirror(Sql& sql, const std::string& player, const Standing& standing, std::int64_t now) {
    for (const auto& [key, value] : {std::pair{"dp_r", standing.rank}, std::pair{"dp_mR", standing.maxRank}}) {
        // The permission that the player gave the key stays.
        sql.Execute(
            "INSERT INTO user_data (player_id, key, value, permission, updated_at) VALUES (?, ?, ?, 'Private', ?) "
            "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            {player, std::string(key), std::to_string(value), now});
    }
}

/// Makes the player's standing a row of its own where it has none, so that it can be locked and moved.
void Pin(Sql& sql, const std::string& player, std::int64_t now) {
    if (sql.QueryOne("SELECT player_id FROM duel_standing WHERE player_id = ?", {player}))
        return;
    const Standing standing = DuelLedger::Read(sql, player);
    const std::int64_t added = sql.Execute(
        "INSERT INTO duel_standing (player_id, duel_rank, max_rank, wins, losses, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO NOTHING",
        {player, standing.rank, standing.maxRank, standing.wins, standing.losses, now});
    // The standing is what the duel record and the board row held already; the keys are written where they were not.
    if (added > 0)
        Mirror(sql, player, standing, now);
}

struct OpenRound {
    std::int64_t round = 0;
    std::array<std::string, 2> players;
    std::array<std::int64_t, 2> charges{};
};

std::optional<OpenRound> FindOpen(Sql& sql, const std::string& duel) {
    const std::vector<SqlRow> rows = sql.Query(
        "SELECT round, player0, player1, charge0, charge1 FROM duel WHERE id = ? AND outcome IS NULL", {duel});
    if (rows.empty())
        return std::nullopt;
    const SqlRow& row = rows.front();
    return OpenRound{
        .round = AsInt(row[0]), .players = {AsText(row[1]), AsText(row[2])}, .charges = {AsInt(row[3]), AsInt(row[4])}};
}

}  // namespace

Standing DuelLedger::Read(Sql& sql, const std::string& player) {
    if (const std::optional<Standing> stored = Stored(sql, player))
        return *stored;
    Standing standing;
    standing.rank = Legacy(sql.QueryOne("SELECT value FROM user_data WHERE player_id = ? AND key = 'dp_r'", {player}));
    standing.maxRank =
        std::max(standing.rank,
                 Legacy(sql.QueryOne("SELECT value FROM user_data WHERE player_id = ? AND key = 'dp_mR'", {player})));
    const std::vector<SqlRow> row =
        sql.Query("SELECT wins, losses FROM leaderboard_entry WHERE player_id = ?", {player});
    if (!row.empty()) {
        standing.wins = std::max<std::int64_t>(AsInt(row.front()[0]), 0);
        standing.losses = std::max<std::int64_t>(AsInt(row.front()[1]), 0);
    }
    return standing;
}

Standing DuelLedger::Lock(Sql& sql, const std::string& player, std::int64_t now) {
    Pin(sql, player, now);
    // A write of the row's own value, which PostgreSQL holds against every other writer until the transaction ends;
    // SQLite writes one transaction at a time anyway.
    sql.Execute("UPDATE duel_standing SET updated_at = updated_at WHERE player_id = ?", {player});
    return *Stored(sql, player);
}

std::array<Standing, 2> DuelLedger::LockBoth(Sql& sql, const std::array<std::string, 2>& players, std::int64_t now) {
    // Both standings in one order of players, before either is stored: a duel of two players and one of either of them
    // with another, settled or begun at once on two nodes, never each hold the standing that the other waits for.
    std::vector<std::string> people;
    for (const std::string& player : players) {
        if (player != kBotSide && std::ranges::find(people, player) == people.end())
            people.push_back(player);
    }
    std::ranges::sort(people);
    for (const std::string& player : people)
        Lock(sql, player, now);
    // Both board rows are put after this; on a store that writes at once, they and the boards' versions are taken now.
    if (people.size() > 1)
        Leaderboard::HoldForPuts(sql, people);
    std::array<Standing, 2> held{};
    for (std::size_t side = 0; side < players.size(); ++side) {
        if (players[side] != kBotSide)
            held[side] = *Stored(sql, players[side]);
    }
    return held;
}

void DuelLedger::Store(Sql& sql, const std::string& player, const Standing& standing, std::int64_t now) {
    sql.Execute(
        "INSERT INTO duel_standing (player_id, duel_rank, max_rank, wins, losses, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO UPDATE SET duel_rank = excluded.duel_rank, "
        "max_rank = excluded.max_rank, wins = excluded.wins, losses = excluded.losses, "
        "updated_at = excluded.updated_at",
        {player, standing.rank, standing.maxRank, standing.wins, standing.losses, now});
    Mirror(sql, player, standing, now);
    sql.Execute("UPDATE player SET data_version = data_version + 1 WHERE id = ?", {player});
    const std::vector<SqlRow> row =
        sql.Query("SELECT username, country FROM leaderboard_entry WHERE player_id = ?", {player});
    if (!row.empty()) {
        Leaderboard::Put(sql,
                         Leaderboard::Entry{.playerId = player,
                                            .username = AsText(row.front()[0]),
                                            .country = AsText(row.front()[1]),
                                            .rank = standing.rank,
                                            .wins = standing.wins,
                                            .losses = standing.losses},
                         now);
    }
}

Standing DuelLedger::Of(const std::string& player) {
    Standing standing;
    // From the writer's side, which sees every commit of every process on the store at once.
    database.Transact([&](Sql& sql) { standing = Read(sql, player); });
    return standing;
}

std::optional<DuelLedger::OpenDuel> DuelLedger::Open(const std::string& duel) {
    std::optional<OpenDuel> open;
    database.Transact([&](Sql& sql) {
        const std::vector<SqlRow> rows =
            sql.Query("SELECT player0, player1, began_at FROM duel WHERE id = ? AND outcome IS NULL", {duel});
        if (!rows.empty()) {
            open = OpenDuel{.players = {AsText(rows[0][0]), AsText(rows[0][1])}, .beganAt = AsInt(rows[0][2])};
        }
    });
    return open;
}

bool DuelLedger::IsInPlay(const std::string& player) {
    bool playing = false;
    database.Transact([&](Sql& sql) {
        playing = sql.QueryOne("SELECT id FROM duel WHERE outcome IS NULL AND (player0 = ? OR player1 = ?) LIMIT 1",
                               {player, player})
                      .has_value();
    });
    return playing;
}

void DuelLedger::Began(const std::string& duel, const std::array<std::string, 2>& players) {
    const std::int64_t now = clock.Now();
    bool began = false;
    // A store that fails the charge costs the room nothing: the duel plays on uncharged, and its end then changes
    // nothing, where the error reached the room service and ended the node with every duel on it.
    try {
        BeginIn(duel, players, now, began);
    } catch (const StoreError& failure) {
        Engine::Log::Error("The duel " + duel + " began uncharged: " + failure.what());
        return;
    }
    if (began) {
        for (const std::string& player : players) {
            if (player != kBotSide)
                Moved(player);
        }
    }
}

void DuelLedger::BeginIn(const std::string& duel, const std::array<std::string, 2>& players, std::int64_t now,
                         bool& began) {
    database.Transact([&](Sql& sql) {
        if (FindOpen(sql, duel)) {
            Engine::Log::Warning("The duel " + duel + " began again before it was settled: it is charged once");
            return;
        }
        const std::optional<SqlValue> last = sql.QueryOne("SELECT MAX(round) FROM duel WHERE id = ?", {duel});
        const std::int64_t round = last && !std::holds_alternative<std::nullptr_t>(*last) ? AsInt(*last) + 1 : 0;
        std::array<std::int64_t, 2> charges{};
        const std::array<Standing, 2> held = LockBoth(sql, players, now);
        for (std::size_t side = 0; side < players.size(); ++side) {
            if (players[side] == kBotSide)
                continue;
            Standing standing = held[side];
            charges[side] = DuelStakes::Charge(standing.rank);
            standing.rank -= charges[side];
            Store(sql, players[side], standing, now);
        }
        sql.Execute(
            "INSERT INTO duel (id, round, player0, player1, charge0, charge1, began_at, began_by) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {duel, round, players[0], players[1], charges[0], charges[1], now, server});
        began = true;
    });
}

void DuelLedger::Won(const std::string& duel, int winner, int pointRank) {
    Settle(duel, winner, pointRank);
}

bool DuelLedger::Settle(const std::string& duel, int winner, int pointRank) {
    if (winner != 0 && winner != 1) {
        Engine::Log::Error("A duel was reported won by a side that it does not have: " + duel);
        return false;
    }
    if (pointRank < 0 || pointRank >= static_cast<int>(DuelStakes::kWinRewards.size())) {
        Engine::Log::Error("A duel was reported won with a point rank out of the table, which earns the least: " +
                           duel);
        pointRank = 0;
    }
    return SettleRound(duel, winner, pointRank);
}

void DuelLedger::NoContest(const std::string& duel) {
    SettleRound(duel, std::nullopt, 0);
}

bool DuelLedger::SettleRound(const std::string& duel, std::optional<int> winner, int pointRank) {
    const std::int64_t now = clock.Now();
    std::optional<OpenRound> settled;
    // A store that fails the settlement leaves the round open, as a node's death does: the node that settles this one's
    // abandoned duels, at its next start or on its end, settles it as no contest.
    try {
        database.Transact([&](Sql& sql) {
            std::optional<OpenRound> open = FindOpen(sql, duel);
            const std::string outcome = winner ? "won" + std::to_string(*winner) : "none";
            // The round is this settlement's before any standing moves: of two servers that settle it at once, as a
            // node that starts again and the one that claimed its work may, the second waits for the first and finds it
            // taken.
            if (!open || sql.Execute("UPDATE duel SET outcome = ?, settled_at = ? WHERE id = ? AND round = ? AND "
                                     "outcome IS NULL",
                                     {outcome, now, duel, open->round}) == 0) {
                Engine::Log::Warning("The duel " + duel + " was settled again, or never began: nothing changes");
                return;
            }
            const std::array<Standing, 2> held = LockBoth(sql, open->players, now);
            for (std::size_t side = 0; side < open->players.size(); ++side) {
                if (open->players[side] == kBotSide)
                    continue;
                Standing standing = held[side];
                if (!winner) {
                    standing.rank = Bounded(standing.rank + open->charges[side]);
                } else if (static_cast<std::size_t>(*winner) == side) {
                    standing.rank = Bounded(standing.rank + open->charges[side] + DuelStakes::Reward(pointRank));
                    standing.maxRank = std::max(standing.maxRank, standing.rank);
                    ++standing.wins;
                } else {
                    ++standing.losses;
                }
                Store(sql, open->players[side], standing, now);
            }
            settled = std::move(open);
        });
    } catch (const StoreError& failure) {
        Engine::Log::Error("The duel " + duel + " was not settled: " + failure.what());
        return false;
    }
    if (!settled)
        return false;
    for (const std::string& player : settled->players) {
        if (player != kBotSide)
            Moved(player);
    }
    return true;
}

int DuelLedger::SettleAbandoned() {
    return SettleAbandonedBy(server);
}

int DuelLedger::SettleAbandonedBy(const std::string& other) {
    std::vector<std::string> open;
    database.Transact([&](Sql& sql) {
        for (const SqlRow& row : sql.Query(
                 "SELECT id FROM duel WHERE outcome IS NULL AND player1 <> ? AND began_by = ?", {kBotSide, other}))
            open.push_back(AsText(row[0]));
    });
    for (const std::string& duel : open)
        NoContest(duel);
    return static_cast<int>(open.size());
}

std::uint64_t DuelLedger::Moves(const std::string& player) {
    const std::scoped_lock lock(moveMutex);
    const auto found = moves.find(player);
    return found == moves.end() ? 0 : found->second;
}

void DuelLedger::Moved(const std::string& player) {
    {
        const std::scoped_lock lock(moveMutex);
        ++moves[player];
    }
    moved.notify_all();
}

bool DuelLedger::WaitForMove(const std::string& player, std::uint64_t seen, std::chrono::milliseconds longest) {
    std::unique_lock lock(moveMutex);
    if (waitingTotal >= kMostWaiting || waiting[player] > 0)
        return false;
    ++waitingTotal;
    ++waiting[player];
    moved.wait_for(lock, longest, [&] { return moves[player] != seen; });
    --waitingTotal;
    if (--waiting[player] == 0)
        waiting.erase(player);
    return true;
}

}  // namespace Server
