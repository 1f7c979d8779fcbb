#include "server/leaderboard/LeaderboardRoutes.h"

#include <charconv>

#include "server/backend/Accounts.h"
#include "server/duels/DuelLedger.h"
#include "server/duels/OwnedValues.h"
#include "server/http/Router.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace Server {

namespace Code = Wire::Backend::Code;
using Engine::JsonValue;

namespace {

constexpr std::string_view kPlayersRoot = "/leaderboard/v1/players";
/// How a reply writes a row without a country.
constexpr std::string_view kNoCountry = "null";

JsonValue RowJson(const Leaderboard::Row& row) {
    return JsonValue::MakeObject({
        {"userId", row.entry.playerId},
        {"index", row.index},
        {"username", row.entry.username},
        {"country", row.entry.country.empty() ? std::string(kNoCountry) : row.entry.country},
        {"rank", row.entry.rank},
        {"pastIndex", row.pastIndex},
        {"wins", row.entry.wins},
        {"losses", row.entry.losses},
    });
}

JsonValue RowsJson(const std::vector<Leaderboard::Row>& rows) {
    JsonValue array = JsonValue::MakeArray();
    for (const Leaderboard::Row& row : rows)
        array.Push(RowJson(row));
    return array;
}

Reply ViewReply(const Leaderboard::View& view) {
    JsonValue data = JsonValue::MakeObject({
        {"players", RowsJson(view.top)},
        {"upperClosePlayers", RowsJson(view.above)},
        {"lowerClosePlayers", RowsJson(view.below)},
    });
    if (view.own)
        data.Set("player", RowJson(*view.own));
    data.Set("total", view.total);
    return Reply::Json(JsonValue::MakeObject({{"data", std::move(data)}}));
}

/// The row that a write asks for, before the stored name and rank are laid over it.
Leaderboard::Entry ReadEntry(const JsonValue& body, const std::string& player) {
    const Wire::Fields fields(body);
    if (fields.Has("userId")) {
        // Nobody writes another player's row.
        if (fields.Text("userId", {.maxLength = Wire::Backend::kPlayerId.maxLength * 4}) != player)
            throw Refusal(403, Code::kInvalidRequest, "The entry is not the caller's");
    }
    Leaderboard::Entry entry{
        .playerId = player, .wins = fields.Whole("wins", 0, INT64_MAX), .losses = fields.Whole("losses", 0, INT64_MAX)};
    // Anything but two letters A-Z, "null" among them, is no country.
    if (const JsonValue* country = body.Find("country");
        country && country->IsText() && Leaderboard::IsCountry(country->AsText())) {
        entry.country = country->AsText();
    }
    return entry;
}

}  // namespace

void LeaderboardRoutes::AddTo(Router& router) {
    const std::string root(kPlayersRoot);
    router.Add("PUT", root, [this](const Request& request) {
        const std::string player = accounts.Authenticate(request);
        Leaderboard::Entry entry = ReadEntry(ReadBody(request), player);
        // Wins and losses are the server's: a write is taken only where it gives what the server holds.
        ExpectStanding(ledger, player, [&](const Standing& standing) {
            if (entry.wins == standing.wins && entry.losses == standing.losses)
                return std::string();
            return "Wins and losses are the server's, which holds " + std::to_string(standing.wins) + " and " +
                   std::to_string(standing.losses);
        });
        const std::int64_t now = clock.Now();
        database.Transact([&](Sql& sql) {
            // The row shows the name of the player's duel record and the standing that the server keeps, never those
            // of the request.
            const Standing standing = DuelLedger::Lock(sql, player, now);
            entry.rank = standing.rank;
            entry.wins = standing.wins;
            entry.losses = standing.losses;
            if (const auto name =
                    sql.QueryOne("SELECT value FROM user_data WHERE player_id = ? AND key = 'dp_u'", {player})) {
                entry.username = AsText(*name);
            }
            if (entry.username.empty())
                throw Refusal(400, Code::kInvalidRequest, "The player has no username yet");
            Leaderboard::Put(sql, entry, now);
        });
        return Reply{};
    });
    router.Add("GET", root + "/global", [this](const Request& request) {
        const std::string player = accounts.Authenticate(request);
        Leaderboard::View view;
        database.Read([&](Sql& sql) { view = Leaderboard::Get(sql, "", player); });
        return ViewReply(view);
    });
    router.Add("GET", root + "/country", [this](const Request& request) {
        const std::string player = accounts.Authenticate(request);
        const std::string country = QueryValue(request.query, "country").value_or("");
        Leaderboard::View view;
        // A player without a country has an empty country board.
        if (Leaderboard::IsCountry(country))
            database.Read([&](Sql& sql) { view = Leaderboard::Get(sql, country, player); });
        return ViewReply(view);
    });
}

}  // namespace Server
