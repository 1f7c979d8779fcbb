#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/Clock.h"
#include "server/backend/Accounts.h"
#include "server/backend/NameRules.h"
#include "server/backend/WriteBatches.h"

namespace Server {

class Database;
class DuelLedger;
class Router;

/// The backend's routes under /backend/v1: login, title data, the player's own data, the server's functions and the
/// player's events. Every route but the login needs the bearer token of a login.
class BackendRoutes {
public:
    static constexpr int kEventsPerMinute = 120;
    /// The events that the store keeps of one player in a day (UTC): the game sends a few dozen.
    static constexpr std::int64_t kEventsPerDay = 2000;
    static constexpr std::size_t kEventWindowsKept = 10'000;

    /// The duel record's rank and highest rank are those of the ledger.
    BackendRoutes(Database& database, const Clock& clock, const Clock& serverTime, DuelLedger& ledger)
        : database(database),
          clock(clock),
          serverTime(serverTime),
          ledger(ledger),
          accounts(database, clock),
          writes(database, static_cast<std::int64_t>(Wire::Backend::kMaxKeys)) {}

    void AddTo(Router& router);

    Accounts& GetAccounts() { return accounts; }
    /// Counts the events of each player's minute and the accounts made in `counters`, which every node shares; before
    /// the first request.
    void ShareLimitsThrough(SharedCounters& counters) {
        sharedCounters = &counters;
        accounts.ShareLimitsThrough(counters);
    }
    /// The words that the profanity service masks, and that no stored name may consist of.
    void UseProfanity(Profanity list) { profanity = std::move(list); }

private:
    Wire::Backend::UserDataUpdateReply UpdateUserData(const std::string& player,
                                                      const Wire::Backend::UserDataUpdate& update);
    Wire::Backend::UserDataGetReply GetUserData(const Wire::Backend::UserDataGet& get);
    Wire::Backend::TitleDataReply GetTitleData(const Wire::Backend::TitleDataRequest& request);
    bool IsUsernameFree(const std::string& player, const std::string& username);
    void RecordEvent(const std::string& player, const Wire::Backend::PlayerEvent& event);

    Database& database;
    const Clock& clock;
    /// What "GetServerTime" answers; a test may fix it apart from the clock that lapses tokens.
    const Clock& serverTime;
    DuelLedger& ledger;
    Accounts accounts;
    /// Writes of user data that touch neither the name nor the server's keys, gathered where the store commits each
    /// statement alone.
    WriteBatches writes;
    Profanity profanity;
    struct EventWindow {
        std::int64_t start = 0;
        int count = 0;
    };
    SharedCounters* sharedCounters = nullptr;
    std::mutex eventMutex;
    /// Events in each player's current minute.
    std::map<std::string, EventWindow> events;
};

/// Throws `Wire::Invalid` where a value breaks the rule of its key; the keys of the duel record are read by other
/// players and by the leaderboard.
void CheckUserDataValue(const std::string& key, const std::string& value);

}  // namespace Server
