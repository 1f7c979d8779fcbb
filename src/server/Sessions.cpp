/*
 * Reads the login token from a request, and limits account creation per address and clock hour, in
 * shared counters if set, else in this process.
 */
#include "server/Sessions.h"

#include "server/http/Router.h"
#include "server/nodes/Counters.h"
#include "wire/Backend.h"

namespace Server {

namespace Code = Wire::Backend::Code;

std::string_view Sessions::BearerToken(const Request& request, const Wire::TextRule& rule) {
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view header = request.authorization;
    if (!header.starts_with(kBearer))
        throw Refusal(401, Code::kNotLoggedIn, "Not logged in");
    const std::string_view token = header.substr(kBearer.size());
    try {
        Wire::Check("token", token, rule);
    } catch (const Wire::Invalid&) {
        throw Refusal(401, Code::kNotLoggedIn, "Not logged in");
    }
    // This views the header's text, so it must not outlive it.
    return token;
}

void CreationLimit::Count(const Request& request, const Clock& clock) {
    if (request.fromLoopback)
        return;
    // Numbers the hour: 7,199,999 ms gives 1 and 7,200,000 gives 2, where counting starts afresh.
    const std::int64_t now = clock.Now() / std::int64_t{3'600'000};
    if (shared) {
        const std::string key = sharedKind + ":" + std::to_string(now) + ":" + request.remote;
        if (shared->Add(key, std::chrono::hours(1)) > kPerHour)
            throw Refusal(429, Code::kTooMany, "Too many accounts made from this address");
        return;
    }
    const std::scoped_lock lock(mutex);
    if (now != hour) {
        creations.clear();
        hour = now;
    }
    // The 30th creation passes and the 31st throws; refused tries count too.
    if (++creations[request.remote] > kPerHour)
        throw Refusal(429, Code::kTooMany, "Too many accounts made from this address");
}

}  // namespace Server
