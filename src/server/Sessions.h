#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/Clock.h"
#include "wire/Fields.h"

namespace Server {

struct Request;
class SharedCounters;

/// The rules that the tokens of logins and sign-ins share: a token lapses 30 days after its last use or 90 days after
/// it was issued, its last use is stamped at most once a minute, and an account keeps at most five sessions.
namespace Sessions {

inline constexpr std::int64_t kUnusedLapse = 30LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kIssuedLapse = 90LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kUseStampInterval = 60'000;
inline constexpr int kSessionsKept = 5;

/// The token that the request's `Authorization` header bears; throws a 401 `Refusal` for none or one of another shape.
std::string_view BearerToken(const Request& request, const Wire::TextRule& rule);

inline bool Lapsed(std::int64_t now, std::int64_t issued, std::int64_t used) {
    return now - used > kUnusedLapse || now - issued > kIssuedLapse;
}

}  // namespace Sessions

/// Counts the accounts made from each address in the current hour, and refuses one too many. Loopback is exempt. Any
/// thread may count.
class CreationLimit {
public:
    static constexpr int kPerHour = 30;

    /// Throws a 429 `Refusal` past the limit.
    void Count(const Request& request, const Clock& clock);
    /// Counts in `counters`, shared by every node, under `kind`; before the first count.
    void ShareThrough(SharedCounters& counters, std::string kind) {
        shared = &counters;
        sharedKind = std::move(kind);
    }

private:
    SharedCounters* shared = nullptr;
    std::string sharedKind;
    std::mutex mutex;
    std::map<std::string, int> creations;
    std::int64_t hour = -1;
};

}  // namespace Server
