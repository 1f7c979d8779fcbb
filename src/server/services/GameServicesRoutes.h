#pragma once

#include <cstdint>
#include <string>

#include "server/Clock.h"
#include "server/http/Sessions.h"
#include "wire/GameServices.h"

namespace Server {

class Database;
class Router;
struct Reply;
struct Request;

/// The game services' routes under /game-services/v1, and the covers of saved games under /covers.
///
/// An account is one person's across all their installations: it signs in by a secret kept on their machine, which the
/// server keeps only as a hash, and gets a token of its own, lapsing as the backend's do. Saved games carry versions: a
/// commit that builds on an older version than the newest is kept beside it as a conflict copy, which no open drops: it
/// stays until a commit that is the newest names it as resolved. An open tells the version that the newest copy's
/// commit had built on, and lists the conflict copies with theirs.
class GameServicesRoutes {
public:
    static constexpr std::int64_t kAuthCodeLapse = 5LL * 60 * 1000;
    static constexpr std::size_t kConflictsKept = Wire::GameServices::kMaxConflicts;
    /// The saved games that one account keeps, under names of its own; the game uses one.
    static constexpr std::int64_t kMaxSaves = 8;
    /// The achievements that one account holds; the game has a few dozen.
    static constexpr std::int64_t kMaxAchievements = 256;

    GameServicesRoutes(Database& database, const Clock& clock)
        : database(database),
          clock(clock),
          signIns(database, clock,
                  {.table = "gs_session",
                   .accountColumn = "account_id",
                   .token = Wire::GameServices::kToken,
                   .refusal = "Not signed in"}) {}

    void AddTo(Router& router);
    /// Counts the accounts made in `counters`, which every node shares; before the first sign-in.
    void ShareLimitsThrough(SharedCounters& counters) { creations.ShareThrough(counters, "sign-ins"); }

    /// The check of the sign-ins' tokens, which gives the account whose token a request bears.
    const SessionCheck& SignIns() const { return signIns; }

private:
    Wire::GameServices::SignInReply SignIn(const Wire::GameServices::SignInRequest& signIn, const Request& request);
    Wire::GameServices::AuthCodeReply MakeAuthCode(const std::string& account);
    Wire::GameServices::AchievementReply Report(const std::string& account, const std::string& id,
                                                const Wire::GameServices::AchievementReport& report);
    Wire::GameServices::SavedGameMetadata Open(const std::string& account, const std::string& name);
    Reply ReadData(const std::string& account, const std::string& name);
    Wire::GameServices::SavedGameCommitReply Commit(const std::string& account, const std::string& name,
                                                    const Request& request);
    Reply Cover(const Request& request);
    Database& database;
    const Clock& clock;
    CreationLimit creations;
    SessionCheck signIns;
};

}  // namespace Server
