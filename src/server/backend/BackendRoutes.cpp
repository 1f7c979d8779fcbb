#include "server/backend/BackendRoutes.h"

#include <charconv>

#include <cctype>
#include <optional>

#include "server/duels/DuelLedger.h"
#include "server/duels/OwnedValues.h"
#include "server/http/Router.h"
#include "server/nodes/Counters.h"
#include "server/store/Database.h"

namespace Server {

namespace Backend = Wire::Backend;
namespace Code = Backend::Code;

namespace {

constexpr std::string_view kBackendRoot = "/backend/v1";

/// The key of the duel record under which the player's username is kept.
constexpr std::string_view kUsernameKey = "dp_u";
/// The keys of the duel record that the server keeps: the rank and the highest rank.
constexpr std::string_view kRankKey = "dp_r";
constexpr std::string_view kMaxRankKey = "dp_mR";

bool IsKept(const std::string& key) {
    return key == kRankKey || key == kMaxRankKey;
}
/// The longest text that the profanity service masks.
constexpr std::size_t kMaxMaskedBytes = 1024;

/// A route that reads one message and answers another.
template <class Message, class Work>
Router::Handler Route(Work work) {
    return
        [work](const Request& request) { return Reply::Json(work(request, Message::Read(ReadBody(request))).Write()); };
}

/// The same for a logged-in player, whom the router has proved before the message is read.
template <class Message, class Work>
Router::AccountHandler PlayerRoute(Work work) {
    return [work](const Request& request, const std::string& player) {
        return Reply::Json(work(player, Message::Read(ReadBody(request))).Write());
    };
}

}  // namespace

void CheckUserDataValue(const std::string& key, const std::string& value) {
    if (key == kUsernameKey) {
        Backend::CheckUsername(value, "dp_u");
    } else if (key == "dp_r" || key == "dp_mR") {
        std::int64_t number = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || number < 0 || number > INT32_MAX ||
            value.starts_with('+')) {
            throw Wire::Invalid(key, "must be a whole number from 0 to 2147483647");
        }
    }
}

void BackendRoutes::AddTo(Router& router) {
    const std::string root(kBackendRoot);
    const Router::Private loggedIn{.sessions = accounts.Logins()};
    router.Add("POST", root + "/login", kPublic,
               Route<Backend::LoginRequest>(
                   [this](const Request& request, const auto& login) { return accounts.Login(login, request); }));
    router.Add("POST", root + "/title-data", loggedIn,
               PlayerRoute<Backend::TitleDataRequest>(
                   [this](const std::string&, const auto& message) { return GetTitleData(message); }));
    router.Add("POST", root + "/user-data/update", loggedIn,
               PlayerRoute<Backend::UserDataUpdate>(
                   [this](const std::string& player, const auto& update) { return UpdateUserData(player, update); }));
    router.Add(
        "POST", root + "/user-data/get", loggedIn,
        PlayerRoute<Backend::UserDataGet>([this](const std::string&, const auto& get) { return GetUserData(get); }));
    router.Add("POST", root + "/cloud-script", loggedIn,
               PlayerRoute<Backend::CloudScriptRequest>([this](const std::string&, const auto& call) {
                   if (call.functionName != "GetServerTime")
                       throw Refusal(404, Code::kNotFound, "No such function");
                   return Backend::ServerTimeReply{.result = serverTime.Now()};
               }));
    router.Add("POST", root + "/username/check", loggedIn,
               PlayerRoute<Backend::UsernameCheck>([this](const std::string& player, const auto& check) {
                   return Backend::UsernameCheckReply{.available = IsUsernameFree(player, check.username)};
               }));
    // The profanity service's stand-in, as a public service answers: the text is checked, never stored.
    router.Add("GET", "/service/xml", kPublic, [this](const Request& request) {
        const std::optional<std::string> text = QueryValue(request.query, "text");
        if (!text)
            throw Refusal(400, Code::kInvalidRequest, "The query needs a text");
        Wire::Check("text", *text, {.maxLength = kMaxMaskedBytes});
        return Reply{200, ProfanityReply(profanity, *text), "application/xml"};
    });
    router.Add("POST", root + "/player-events", loggedIn, [this](const Request& request, const std::string& player) {
        RecordEvent(player, Backend::PlayerEvent::Read(ReadBody(request)));
        return Reply{};
    });
}

Backend::TitleDataReply BackendRoutes::GetTitleData(const Backend::TitleDataRequest& request) {
    Backend::TitleDataReply reply;
    database.Read([&](Sql& sql) {
        for (const std::string& key : request.keys) {
            if (const auto value = sql.QueryOne("SELECT value FROM title_data WHERE key = ?", {key})) {
                reply.data[key] = AsText(*value);
            }
        }
    });
    return reply;
}

bool BackendRoutes::IsUsernameFree(const std::string& player, const std::string& username) {
    bool free = true;
    database.Read([&](Sql& sql) {
        free = !sql.QueryOne("SELECT player_id FROM username WHERE folded = ? AND player_id <> ? LIMIT 1",
                             {FoldedName(username), player});
    });
    return free;
}

Backend::UserDataUpdateReply BackendRoutes::UpdateUserData(const std::string& player,
                                                           const Backend::UserDataUpdate& update) {
    std::optional<std::int64_t> rank;
    std::optional<std::int64_t> maxRank;
    for (const auto& [key, value] : update.data) {
        if (value)
            CheckUserDataValue(key, *value);
        if (key == kUsernameKey && value && profanity.CoversWhole(*value))
            throw Refusal(400, Code::kInvalidRequest, "dp_u is not a name that may be used");
        if (IsKept(key)) {
            if (!value)
                throw Refusal(400, Code::kInvalidRequest, key + " is kept by the server and cannot be removed");
            (key == kRankKey ? rank : maxRank) = std::stoll(*value);
        }
    }
    // The rank and the highest rank are the server's: a write of them is taken only where it holds its values, and
    // then changes nothing.
    if (rank || maxRank) {
        ExpectStanding(ledger, player, [&](const Standing& standing) {
            std::string difference;
            if (rank && *rank != standing.rank)
                difference = Backend::KeptValueText(kRankKey, standing.rank);
            if (maxRank && *maxRank != standing.maxRank) {
                difference += (difference.empty() ? "" : "; ") + Backend::KeptValueText(kMaxRankKey, standing.maxRank);
            }
            return difference;
        });
    }
    const std::string permission = PermissionName(update.permission.value_or(Backend::Permission::Private));
    const std::int64_t now = clock.Now();
    Backend::UserDataUpdateReply reply;
    // Where each statement is a round to the store and back and each commit its own (PostgreSQL), a write of the
    // player's own keys goes with the others of the moment in one statement. A write of the name or of the server's
    // keys, every write elsewhere, and one that another server's write of the same player overtook in its statement, is
    // a transaction of its own.
    const bool ownKeysOnly = !rank && !maxRank && !update.data.contains(std::string(kUsernameKey));
    if (ownKeysOnly && database.Kind() == "PostgreSQL") {
        const WriteBatches::Stored stored =
            writes.Store({.player = player, .data = &update.data, .permission = permission, .at = now});
        if (stored.version) {
            reply.dataVersion = *stored.version;
            return reply;
        }
        if (!stored.overtaken)
            throw Refusal(400, Code::kInvalidRequest, "A player keeps at most 64 keys");
    }
    database.Transact([&](Sql& sql) {
        if (rank || maxRank)
            DuelLedger::Lock(sql, player, now);
        // The version is stepped before anything is written, after the standing as a duel's end takes them: the
        // player's row is held from here to the commit, so a write of the same player on another server waits, and the
        // name and the count of the keys below, statements of their own, see every write of them committed before.
        const std::optional<SqlValue> version = sql.QueryOne(
            "UPDATE player SET data_version = data_version + 1 WHERE id = ? RETURNING data_version", {player});
        if (!version)
            throw StoreError("The player " + player + " has no row");
        if (const auto name = update.data.find(std::string(kUsernameKey)); name != update.data.end()) {
            // Kept in lower case, so that the check of a name finds its holders whatever its letter case. A name that
            // someone else holds is still stored: the whole duel record travels in one update.
            sql.Execute("DELETE FROM username WHERE player_id = ?", {player});
            if (name->second && !name->second->empty()) {
                sql.Execute("INSERT INTO username (player_id, folded) VALUES (?, ?)",
                            {player, FoldedName(*name->second)});
            }
        }
        for (const auto& [key, value] : update.data) {
            if (IsKept(key)) {
                sql.Execute("UPDATE user_data SET permission = ? WHERE player_id = ? AND key = ?",
                            {permission, player, key});
                continue;
            }
            // A key written without a value stays, holding the empty text.
            sql.Execute(
                "INSERT INTO user_data (player_id, key, value, permission, updated_at) VALUES (?, ?, ?, ?, ?) "
                "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
                "updated_at = excluded.updated_at",
                {player, key, value.value_or(""), permission, now});
        }
        // A write too many is taken back with the rest of its transaction.
        if (AsInt(*sql.QueryOne("SELECT COUNT(*) FROM user_data WHERE player_id = ?", {player})) >
            static_cast<std::int64_t>(Backend::kMaxKeys)) {
            throw Refusal(400, Code::kInvalidRequest, "A player keeps at most 64 keys");
        }
        reply.dataVersion = AsInt(*version);
    });
    return reply;
}

Backend::UserDataGetReply BackendRoutes::GetUserData(const Backend::UserDataGet& get) {
    Backend::UserDataGetReply reply;
    bool known = false;
    database.Read([&](Sql& sql) {
        known = sql.QueryOne("SELECT id FROM player WHERE id = ?", {get.playerId}).has_value();
        for (const std::string& key : get.keys) {
            // Another player's private keys are not the caller's to read.
            if (const auto value = sql.QueryOne(
                    "SELECT value FROM user_data WHERE player_id = ? AND key = ? AND permission = 'Public'",
                    {get.playerId, key})) {
                reply.data[key] = AsText(*value);
            }
        }
    });
    if (!known)
        throw Refusal(404, Code::kUserNotValid, "No such player");
    return reply;
}

void BackendRoutes::RecordEvent(const std::string& player, const Backend::PlayerEvent& event) {
    const std::int64_t now = clock.Now();
    // Each player's minute starts at their first event in it.
    if (sharedCounters) {
        if (sharedCounters->Add("events:" + player, std::chrono::minutes(1)) > kEventsPerMinute)
            throw Refusal(429, Code::kTooMany, "Too many events");
    } else {
        const std::scoped_lock lock(eventMutex);
        constexpr std::int64_t kMinute = 60'000;
        auto [entry, added] = events.try_emplace(player, EventWindow{.start = now});
        if (now - entry->second.start >= kMinute)
            entry->second = {.start = now};
        if (++entry->second.count > kEventsPerMinute)
            throw Refusal(429, Code::kTooMany, "Too many events");
        // The windows of players gone quiet are dropped now and then, so that the table stays small.
        if (events.size() > kEventWindowsKept) {
            std::erase_if(events, [&](const auto& each) { return now - each.second.start >= kMinute; });
        }
    }
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    database.Transact([&](Sql& sql) {
        const std::int64_t today = AsInt(*sql.QueryOne(
            "SELECT COUNT(*) FROM player_event WHERE player_id = ? AND at >= ?", {player, now - now % kDay}));
        if (today >= kEventsPerDay)
            throw Refusal(429, Code::kTooMany, "This account has sent as many events as it may today");
        sql.Execute("INSERT INTO player_event (player_id, name, body, at) VALUES (?, ?, ?, ?)",
                    {player, event.eventName, event.body.Dump(), now});
    });
}

}  // namespace Server
