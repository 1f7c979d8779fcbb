#include "server/leaderboard/LeaderboardRoutes.h"

#include <charconv>
#include <utility>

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

/// A member's name and colon, after a comma unless it opens its object; the names are the reply's own, which need no
/// escape.
void AppendKey(std::string& out, std::string_view key) {
    if (!out.empty() && out.back() != '{')
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void AppendMember(std::string& out, std::string_view key, std::int64_t value) {
    AppendKey(out, key);
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendMember(std::string& out, std::string_view key, std::string_view value) {
    AppendKey(out, key);
    Engine::AppendJsonText(out, value);
}

/// A row as the reply gives it, written straight into the reply's text: a reply of some twenty rows is written this
/// way without a tree of values to build and copy.
void AppendRow(std::string& out, const Leaderboard::Row& row) {
    AppendMember(out, "userId", row.entry.playerId);
    AppendMember(out, "index", row.index);
    AppendMember(out, "username", row.entry.username);
    AppendMember(out, "country", row.entry.country.empty() ? kNoCountry : std::string_view(row.entry.country));
    AppendMember(out, "rank", row.entry.rank);
    AppendMember(out, "pastIndex", row.pastIndex);
    AppendMember(out, "wins", row.entry.wins);
    AppendMember(out, "losses", row.entry.losses);
}

void AppendRows(std::string& out, std::string_view key, const std::vector<Leaderboard::Row>& rows) {
    AppendKey(out, key);
    out += '[';
    for (bool first = true; const Leaderboard::Row& row : rows) {
        if (!std::exchange(first, false))
            out += ',';
        out += '{';
        AppendRow(out, row);
        out += '}';
    }
    out += ']';
}

/// A reply's text, the top rows' part given as it is written.
std::string ViewReply(const Leaderboard::View& view, std::string_view topText) {
    constexpr std::size_t kRowBytes = 160;
    std::string out;
    out.reserve(64 + topText.size() + kRowBytes * (view.above.size() + view.below.size() + 1));
    out += "{\"data\":{";
    out += topText;
    AppendRows(out, "upperClosePlayers", view.above);
    AppendRows(out, "lowerClosePlayers", view.below);
    if (view.own) {
        AppendKey(out, "player");
        out += '{';
        AppendRow(out, *view.own);
        out += '}';
    }
    AppendMember(out, "total", view.total);
    out += "}}";
    return out;
}

std::string TopText(const std::vector<Leaderboard::Row>& top) {
    std::string text;
    text.reserve(16 + 160 * top.size());
    AppendRows(text, "players", top);
    return text;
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

std::string LeaderboardRoutes::ViewText(const Leaderboard::Board& board, const Leaderboard::View& view) {
    if (!view.top)
        return ViewReply(view, TopText({}));
    std::shared_ptr<const std::string> text;
    {
        const std::scoped_lock lock(renderedMutex);
        if (const auto found = rendered.find(board); found != rendered.end() && found->second.rows == view.top)
            text = found->second.text;
    }
    if (!text) {
        text = std::make_shared<const std::string>(TopText(*view.top));
        const std::scoped_lock lock(renderedMutex);
        rendered[board] = RenderedTop{.rows = view.top, .text = text};
    }
    return ViewReply(view, *text);
}

void LeaderboardRoutes::AddTo(Router& router) {
    const std::string root(kPlayersRoot);
    const Router::Private loggedIn{.sessions = accounts.Logins()};
    router.Add("PUT", root, loggedIn, [this](const Request& request, const std::string& player) {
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
    router.Add("GET", root + "/global", loggedIn, [this](const Request&, const std::string& player) {
        const Leaderboard::View view = Leaderboard::Get(database, "", player, tops);
        Reply reply;
        reply.body = ViewText("", view);
        return reply;
    });
    router.Add("GET", root + "/country", loggedIn, [this](const Request& request, const std::string& player) {
        const std::string country = QueryValue(request.query, "country").value_or("");
        Leaderboard::View view;
        // A player without a country has an empty country board.
        if (Leaderboard::IsCountry(country))
            view = Leaderboard::Get(database, country, player, tops);
        Reply reply;
        reply.body = ViewText(country, view);
        return reply;
    });
}

}  // namespace Server
