/*
 * Serves sign-in, authorization codes, achievements, saved games and their cover images over HTTP,
 * with the SQL store holding all lasting state. `AddTo` ties each path to a handler, and the
 * private ones receive the account that the router found for the session. Saves are guarded by
 * version: a client opens a save, then commits with the version it started from in `If-Match`. A
 * commit from the current version replaces the save, while one from another version is kept beside
 * it as a conflict copy until a later successful commit names it as resolved. Covers are rows of
 * their own under random names, which the save or copy refers to.
 */
#include "server/services/GameServicesRoutes.h"

#include <charconv>

#include "server/Secrets.h"
#include "server/http/Router.h"
#include "server/store/Database.h"
#include "wire/Backend.h"
#include "wire/Base64.h"

namespace Server {

namespace GameServices = Wire::GameServices;
namespace Code = Wire::Backend::Code;

namespace {

constexpr std::string_view kServicesRoot = "/game-services/v1";
// The prefixes end in a slash, so that what follows is the id or name itself:
// `/game-services/v1/saved-games/slot1/data` leaves `slot1/data`, and without `kDataSuffix` the
// name `slot1`.
constexpr std::string_view kSavedGames = "/game-services/v1/saved-games/";
constexpr std::string_view kAchievements = "/game-services/v1/achievements/";
constexpr std::string_view kCovers = "/covers/";
constexpr std::string_view kDataSuffix = "/data";
// Also sizes the id of a conflict copy in `Commit`.
constexpr std::size_t kAccountIdBytes = 8;
constexpr std::size_t kCoverNameBytes = 16;

/// The version in an `If-Match` header: digits, perhaps quoted; none is 0, a save never written.
std::int64_t ReadVersion(std::string_view header) {
    if (header.empty())
        return 0;
    // The length is tested so that a lone quote does not count as both the opening and the closing
    // one. `"7"` becomes `7`; `""` becomes empty text, which fails below.
    if (header.size() >= 2 && header.front() == '"' && header.back() == '"')
        header = header.substr(1, header.size() - 2);
    std::int64_t version = -1;
    const auto [end, error] = std::from_chars(header.data(), header.data() + header.size(), version);
    // `from_chars` stops at the first character that is no digit, so the end is compared too: `7a`
    // is refused rather than read as 7. A number too large for 64 bits gives an error, and `-1`
    // parses but is refused as negative.
    if (error != std::errc() || end != header.data() + header.size() || version < 0 || header.starts_with('+'))
        throw Refusal(400, Code::kInvalidRequest, "If-Match: not a version");
    return version;
}

// Letters are made small, so `3F` becomes `3f`, and digits stay. `Cover` looks the name up by an
// exact match, so the stored name and the one in the path must be written alike.
std::string CoverName() {
    std::string name = Secrets::MakeHexId(kCoverNameBytes);
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return name;
}

// A save without a cover has an empty name and so an empty path. `Cover` undoes this form, so the
// prefix and the ending must change in both places.
std::string CoverPath(const std::string& name) {
    return name.empty() ? "" : std::string(kCovers) + name + ".png";
}

/// Stores a commit's cover under a new random name, and gives the name, or the empty text for none.
std::string StoreCover(Sql& sql, const std::string& account, const std::string& png) {
    if (png.empty())
        return "";
    std::string name = CoverName();
    // The image is kept as Base64 text, which `Cover` decodes. Using the caller's `sql` puts the
    // cover in the same transaction as the row that will name it.
    sql.Execute("INSERT INTO saved_game_cover (name, account_id, png) VALUES (?, ?, ?)",
                {name, account, Wire::EncodeBase64(png)});
    return name;
}

// Callers pass the name read from the row before they overwrite or delete that row; afterwards
// nothing would lead to the cover.
void DropCover(Sql& sql, const std::string& name) {
    if (!name.empty())
        sql.Execute("DELETE FROM saved_game_cover WHERE name = ?", {name});
}

}  // namespace

// The handlers hold `this`, so this object must outlive the router's use of them.
void GameServicesRoutes::AddTo(Router& router) {
    const std::string root(kServicesRoot);
    const Router::Private signedIn{.sessions = signIns};
    router.Add("POST", root + "/sign-in", kPublic, [this](const Request& request) {
        return Reply::Json(SignIn(GameServices::SignInRequest::Read(ReadBody(request)), request).Write());
    });
    router.Add("POST", root + "/server-auth-code", signedIn, [this](const Request&, const std::string& account) {
        return Reply::Json(MakeAuthCode(account).Write());
    });
    router.AddPrefix(
        "POST", std::string(kAchievements), signedIn, [this](const Request& request, const std::string& account) {
            const std::string id = request.path.substr(kAchievements.size());
            GameServices::CheckAchievementId(id);
            return Reply::Json(Report(account, id, GameServices::AchievementReport::Read(ReadBody(request))).Write());
        });
    router.AddPrefix("GET", std::string(kSavedGames), signedIn,
                     [this](const Request& request, const std::string& account) {
                         std::string name = request.path.substr(kSavedGames.size());
                         // The ending is tested and cut off before the name is checked, so one
                         // prefix serves both reads: with `/data` the reply is the save's bytes,
                         // without it the metadata.
                         if (name.ends_with(kDataSuffix)) {
                             name.resize(name.size() - kDataSuffix.size());
                             GameServices::CheckSaveName(name);
                             return ReadData(account, name);
                         }
                         GameServices::CheckSaveName(name);
                         return Reply::Json(Open(account, name).Write());
                     });
    router.AddPrefix("PUT", std::string(kSavedGames), signedIn,
                     [this](const Request& request, const std::string& account) {
                         const std::string name = request.path.substr(kSavedGames.size());
                         GameServices::CheckSaveName(name);
                         return Reply::Json(Commit(account, name, request).Write());
                     });
    // Needs no session: the path that `Open` gives is enough to load the image.
    router.AddPrefix("GET", std::string(kCovers), kPublic, [this](const Request& request) { return Cover(request); });
}

GameServices::SignInReply GameServicesRoutes::SignIn(const GameServices::SignInRequest& signIn,
                                                     const Request& request) {
    // The account is found by this hash alone, as the secret itself is not stored. A change to the
    // prefix or the hash would make existing secrets match no account, and each player would get a
    // new one.
    const std::string secret = Secrets::Hash("game-services:" + signIn.accountSecret);
    // The token itself goes only into the reply; the session row keeps its hash.
    const std::string token = Secrets::MakeToken();
    const std::int64_t now = clock.Now();
    GameServices::SignInReply reply{.accountId = {}, .displayName = signIn.displayName, .token = token};
    database.Transact([&](Sql& sql) {
        std::optional<SqlValue> account = sql.QueryOne("SELECT id FROM gs_account WHERE secret_hash = ?", {secret});
        if (!account) {
            // Counted only where the secret is unknown, so signing in again to an existing account
            // does not use up the allowance.
            creations.Count(request, clock);
            // Another server on the same store may have made the account a moment ago; its account holds.
            sql.Execute(
                "INSERT INTO gs_account (id, secret_hash, display_name, created_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (secret_hash) DO NOTHING",
                {Secrets::MakeHexId(kAccountIdBytes), secret, signIn.displayName, now});
            // The id is read back instead of reusing the one just made: where the insert did
            // nothing, the row carries the other server's id.
            account = sql.QueryOne("SELECT id FROM gs_account WHERE secret_hash = ?", {secret});
        }
        reply.accountId = AsText(*account);
        // A name that stays the same is not written again.
        sql.Execute("UPDATE gs_account SET display_name = ? WHERE id = ? AND display_name <> ?",
                    {signIn.displayName, reply.accountId, signIn.displayName});
        sql.Execute("INSERT INTO gs_session (token_hash, account_id, issued_at, used_at) VALUES (?, ?, ?, ?)",
                    {Secrets::Hash(token), reply.accountId, now, now});
        // As a login's: the oldest sessions are searched for only where more are held than are kept, and on
        // PostgreSQL the store has removed them already.
        const std::int64_t held =
            AsInt(*sql.QueryOne("SELECT COUNT(*) FROM (SELECT 1 FROM gs_session WHERE account_id = ? LIMIT ?) AS held",
                                {reply.accountId, std::int64_t{Sessions::kSessionsKept + 1}}));
        // The inner `LIMIT` stops the count one past what is kept, which is enough for this test.
        // If 3 were kept and 50 held, `held` would be 4.
        if (held > Sessions::kSessionsKept) {
            // Keeps the sessions issued last; `token_hash` settles the order among those issued at
            // the same time.
            sql.Execute(
                "DELETE FROM gs_session WHERE account_id = ? AND token_hash NOT IN "
                "(SELECT token_hash FROM gs_session WHERE account_id = ? ORDER BY issued_at DESC, token_hash LIMIT ?)",
                {reply.accountId, reply.accountId, std::int64_t{Sessions::kSessionsKept}});
        }
    });
    return reply;
}

GameServices::AuthCodeReply GameServicesRoutes::MakeAuthCode(const std::string& account) {
    GameServices::AuthCodeReply reply{.code = Secrets::MakeToken()};
    const std::int64_t now = clock.Now();
    database.Transact([&](Sql& sql) {
        // Each new code first clears out the lapsed ones of every account, so the table needs no
        // separate cleaning. A code whose time is exactly `now` counts as lapsed.
        sql.Execute("DELETE FROM gs_auth_code WHERE expires_at <= ?", {now});
        // Only the hash is stored, so the code cannot be given out a second time; another call
        // makes another code.
        sql.Execute("INSERT INTO gs_auth_code (code_hash, account_id, expires_at) VALUES (?, ?, ?)",
                    {Secrets::Hash(reply.code), account, now + kAuthCodeLapse});
    });
    return reply;
}

GameServices::AchievementReply GameServicesRoutes::Report(const std::string& account, const std::string& id,
                                                          const GameServices::AchievementReport& report) {
    GameServices::AchievementReply reply;
    database.Transact([&](Sql& sql) {
        // Progress below 100 is not stored. Such a report still gets an answer on whether the
        // achievement was unlocked earlier.
        if (report.percent >= 100) {
            const std::int64_t held =
                AsInt(*sql.QueryOne("SELECT COUNT(*) FROM gs_achievement WHERE account_id = ?", {account}));
            // The limit stops only new achievements: an account that is full may report one it
            // already holds. The second query runs only once the limit is reached.
            if (held >= kMaxAchievements &&
                !sql.QueryOne("SELECT 1 FROM gs_achievement WHERE account_id = ? AND achievement_id = ?",
                              {account, id}))
                throw Refusal(403, Code::kTooMany, "This account holds as many achievements as it may");
            // A repeated report leaves the row alone, so the time of the first unlocking stays.
            sql.Execute(
                "INSERT INTO gs_achievement (account_id, achievement_id, unlocked_at) VALUES (?, ?, ?) "
                "ON CONFLICT (account_id, achievement_id) DO NOTHING",
                {account, id, clock.Now()});
        }
        // Asked after the insert, so a report of 100 sees its own row. A report of 40 for an
        // achievement unlocked before also gives true.
        reply.unlocked = sql.QueryOne(
                                "SELECT unlocked_at FROM gs_achievement WHERE account_id = ? AND "
                                "achievement_id = ?",
                                {account, id})
                             .has_value();
    });
    return reply;
}

GameServices::SavedGameMetadata GameServicesRoutes::Open(const std::string& account, const std::string& name) {
    GameServices::SavedGameMetadata metadata{.name = name};
    database.Read([&](Sql& sql) {
        const std::vector<SqlRow> current = sql.Query(
            "SELECT version, description, played_ms, cover_name, modified_at, base_version FROM saved_game "
            "WHERE account_id = ? AND name = ?",
            {account, name});
        // A save never written is no failure here: the reply has its name, and the other fields
        // keep their defaults. `ReadData` answers 404 in the same case.
        if (current.empty())
            return;
        // The indices follow the order of the columns in the `SELECT`, so the two must change
        // together.
        const SqlRow& row = current.front();
        metadata.version = AsInt(row[0]);
        metadata.description = AsText(row[1]);
        metadata.playedMilliseconds = AsInt(row[2]);
        metadata.coverPath = CoverPath(AsText(row[3]));
        metadata.modifiedAt = AsInt(row[4]);
        metadata.baseVersion = AsInt(row[5]);
        // An open settles nothing: each copy stays until a commit names it as resolved.
        for (const SqlRow& copy :
             sql.Query("SELECT id, base_version, description, played_ms, modified_at FROM saved_game_conflict "
                       "WHERE account_id = ? AND name = ? ORDER BY modified_at, id",
                       {account, name})) {
            // This `id` is what a later commit lists in `resolves` to settle the copy.
            metadata.conflicts.push_back({.id = AsText(copy[0]),
                                          .baseVersion = AsInt(copy[1]),
                                          .description = AsText(copy[2]),
                                          .playedMilliseconds = AsInt(copy[3]),
                                          .modifiedAt = AsInt(copy[4])});
        }
    });
    return metadata;
}

Reply GameServicesRoutes::ReadData(const std::string& account, const std::string& name) {
    std::optional<SqlValue> data;
    database.Read([&](Sql& sql) {
        data = sql.QueryOne("SELECT data FROM saved_game WHERE account_id = ? AND name = ?", {account, name});
    });
    if (!data)
        throw Refusal(404, Code::kNotFound, "No such saved game");
    // Undoes the Base64 that `Commit` stored, with the size limit for saves applied to the
    // decoding.
    return {200, Wire::DecodeBase64("data", AsText(*data), GameServices::kMaxSaveBytes), "application/octet-stream"};
}

GameServices::SavedGameCommitReply GameServicesRoutes::Commit(const std::string& account, const std::string& name,
                                                              const Request& request) {
    // The header, the body and the description are all read and checked before the transaction
    // begins, so a malformed request reaches no row.
    const std::int64_t base = ReadVersion(request.ifMatch);
    const GameServices::SavedGameCommit commit = GameServices::SavedGameCommit::Read(ReadBody(request));
    Wire::Check("description", commit.description, GameServices::kDescription);
    const std::int64_t now = clock.Now();
    const std::string data = Wire::EncodeBase64(commit.data);
    GameServices::SavedGameCommitReply reply;
    database.Transact([&](Sql& sql) {
        const std::vector<SqlRow> current =
            sql.Query("SELECT version, cover_name FROM saved_game WHERE account_id = ? AND name = ?", {account, name});
        // The first commit under a name always becomes version 1. Its base is recorded but not
        // compared, as there is nothing to conflict with.
        if (current.empty()) {
            // Counted only when a name is new, so an account at its limit can still overwrite the
            // saves it has.
            if (AsInt(*sql.QueryOne("SELECT COUNT(*) FROM saved_game WHERE account_id = ?", {account})) >= kMaxSaves)
                throw Refusal(403, Code::kTooMany, "This account keeps as many saved games as it may");
            sql.Execute(
                "INSERT INTO saved_game (account_id, name, version, description, played_ms, data, cover_name, "
                "modified_at, base_version) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)",
                {account, name, commit.description, commit.playedMilliseconds, data,
                 StoreCover(sql, account, commit.cover), now, base});
            reply.version = 1;
            return;
        }
        const std::int64_t version = AsInt(current.front()[0]);
        // With the save at version 7, a commit based on 7 makes version 8. One based on 5 leaves
        // the save as it is, and is stored as a copy and answered with version 7 and the copy's
        // id. A missing `If-Match` reads as 0, which conflicts with any existing save, since
        // versions start at 1.
        if (base != version) {
            const std::int64_t kept = AsInt(*sql.QueryOne(
                "SELECT COUNT(*) FROM saved_game_conflict WHERE account_id = ? AND name = ?", {account, name}));
            // Tested before the copy or its cover is written. Copies make room again only when a
            // commit from the current version resolves them.
            if (kept >= static_cast<std::int64_t>(kConflictsKept))
                throw Refusal(409, Code::kTooMany, "Too many conflicting commits");
            std::string id = Secrets::MakeHexId(kAccountIdBytes);
            sql.Execute(
                "INSERT INTO saved_game_conflict (id, account_id, name, description, played_ms, data, cover_name, "
                "modified_at, base_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, account, name, commit.description, commit.playedMilliseconds, data,
                 StoreCover(sql, account, commit.cover), now, base});
            reply = {.version = version, .conflict = true, .conflictId = std::move(id)};
            // Leaves before the loop over `resolves`, so a conflicting commit settles no copies.
            return;
        }
        // The old cover goes even where the commit brings none: `StoreCover` then gives the empty
        // name, and the save is left without a cover.
        DropCover(sql, AsText(current.front()[1]));
        sql.Execute(
            "UPDATE saved_game SET version = ?, description = ?, played_ms = ?, data = ?, cover_name = ?, "
            "modified_at = ?, base_version = ? WHERE account_id = ? AND name = ?",
            {version + 1, commit.description, commit.playedMilliseconds, data, StoreCover(sql, account, commit.cover),
             now, base, account, name});
        // Only the newest commit settles copies, and only this account's copies of this save.
        for (const std::string& resolved : commit.resolves) {
            const std::optional<SqlValue> cover =
                sql.QueryOne("SELECT cover_name FROM saved_game_conflict WHERE id = ? AND account_id = ? AND name = ?",
                             {resolved, account, name});
            // No value means no such row, as for an id that is unknown, belongs to another save or
            // was listed twice. A copy without a cover does have a value, the empty name, and goes
            // on to be deleted.
            if (!cover)
                continue;
            DropCover(sql, AsText(*cover));
            // The id alone is enough here, because the query above has matched it to this account
            // and save.
            sql.Execute("DELETE FROM saved_game_conflict WHERE id = ?", {resolved});
        }
        reply.version = version + 1;
    });
    return reply;
}

Reply GameServicesRoutes::Cover(const Request& request) {
    try {
        GameServices::CheckCoverPath(request.path);
    } catch (const Wire::Invalid&) {
        // A malformed path gets the same answer as a name that is not stored.
        throw Refusal(404, Code::kNotFound, "No such cover");
    }
    // The 4 is the length of `.png`. For a path shortened to `/covers/3f.png`, 14 characters less
    // 8 and 4 leave the 2 of `3f`. The check must come first, as the unsigned subtraction would
    // wrap on a path shorter than the prefix and ending together.
    const std::string name = request.path.substr(kCovers.size(), request.path.size() - kCovers.size() - 4);
    std::optional<SqlValue> png;
    database.Read([&](Sql& sql) { png = sql.QueryOne("SELECT png FROM saved_game_cover WHERE name = ?", {name}); });
    if (!png)
        throw Refusal(404, Code::kNotFound, "No such cover");
    return {200, Wire::DecodeBase64("png", AsText(*png), GameServices::kMaxCoverBytes), "image/png"};
}

}  // namespace Server
