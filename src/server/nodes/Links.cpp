/*
 * Caps the connections of an address across nodes with scripts that run inside Redis, beside a
 * local tally of what this node holds. Admit lets the script decide and raises the tally once the
 * reply says yes; Release lowers both. From Start on, Beat re-arms itself on the strand, renewing
 * the run's key and writing the tally back over Redis's counts. The mutex guards the tally, which
 * the beat shares with Admit and Release.
 */
#include "server/nodes/Links.h"

#include <boost/asio/post.hpp>

#include <vector>

#include "server/nodes/Redis.h"

namespace Server {

namespace {

/// Sums the counts of the runs that live, drops those of the runs that do not, and counts one more for this run unless
/// the sum has reached the limit. KEYS[1] is the address's hash; ARGV: this run, the limit, the prefix of the runs'
/// keys, the lapse.
constexpr const char* kAdmit = R"(
local total = 0
local fields = redis.call('HGETALL', KEYS[1])
for i = 1, #fields, 2 do
  if fields[i] == ARGV[1] or redis.call('EXISTS', ARGV[3] .. fields[i]) == 1 then
    total = total + tonumber(fields[i + 1])
  else
    redis.call('HDEL', KEYS[1], fields[i])
  end
end
if total >= tonumber(ARGV[2]) then
  return 0
end
redis.call('HINCRBY', KEYS[1], ARGV[1], 1)
redis.call('PEXPIRE', KEYS[1], ARGV[4])
return 1
)";

// Deletes the field at zero or below: a release after the hash expired would otherwise leave -1,
// which would lower the address's sum.
constexpr const char* kRelease = R"(
if redis.call('HINCRBY', KEYS[1], ARGV[1], -1) <= 0 then
  redis.call('HDEL', KEYS[1], ARGV[1])
end
return 1
)";

}  // namespace

SharedLinks::SharedLinks(const boost::asio::any_io_executor& executor, Redis& redis, std::string run,
                         HeartbeatSettings settings)
    : redis(redis),
      run(std::move(run)),
      settings(std::move(settings)),
      strand(boost::asio::make_strand(executor)),
      timer(strand) {}

// Pending handlers hold this flag weakly and check it before they touch a member.
SharedLinks::~SharedLinks() {
    *live = false;
}

void SharedLinks::Start() {
    boost::asio::post(strand, [this, alive = std::weak_ptr<bool>(live)] {
        if (const auto still = alive.lock(); still && *still)
            Beat();
    });
}

void SharedLinks::Admit(const std::string& address, int limit, std::function<void(Admission)> done) {
    if (!redis.Connected())
        return done(Admission::Uncounted);
    // Redis runs a script as one step, so two nodes cannot both take the last place: with a limit
    // of 3 and counts of 1 and 1, the first call makes the sum 3 and the second gets 0.
    redis.Send({"EVAL", kAdmit, "1", settings.prefix + "links:" + address, run, std::to_string(limit),
                settings.prefix + "links-run:", std::to_string(settings.lapse.count())},
               [this, alive = std::weak_ptr<bool>(live), address, done = std::move(done)](const RedisReply& reply) {
                   if (reply.kind != RedisReply::Kind::Integer)
                       return done(Admission::Uncounted);
                   if (reply.integer == 0)
                       return done(Admission::Refused);
                   // The lock ends with this block, before `done` runs, so `done` may call Release
                   // without blocking on the mutex.
                   if (const auto still = alive.lock(); still && *still) {
                       const std::scoped_lock lock(mutex);
                       ++held[address];
                   }
                   done(Admission::Counted);
               });
}

void SharedLinks::Release(const std::string& address) {
    {
        const std::scoped_lock lock(mutex);
        if (const auto found = held.find(address); found != held.end() && --found->second <= 0)
            held.erase(found);
    }
    redis.Send({"EVAL", kRelease, "1", settings.prefix + "links:" + address, run}, [](const RedisReply&) {});
}

void SharedLinks::Beat() {
    const std::string lapse = std::to_string(settings.lapse.count());
    std::vector<RedisCommand> commands{{"SET", settings.prefix + "links-run:" + run, "1", "PX", lapse}};
    {
        const std::scoped_lock lock(mutex);
        commands.reserve(1 + 2 * held.size());
        for (const auto& [address, count] : held) {
            const std::string key = settings.prefix + "links:" + address;
            // Sets the count rather than adding to it, so repeated beats do not inflate it.
            commands.push_back({"HSET", key, run, std::to_string(count)});
            commands.push_back({"PEXPIRE", key, lapse});
        }
    }
    redis.SendAll(std::move(commands), [](const std::vector<RedisReply>&) {});
    // Armed without waiting for the replies, so a failed write does not end the beats.
    timer.expires_after(settings.beat);
    timer.async_wait([this, alive = std::weak_ptr<bool>(live)](const boost::system::error_code& error) {
        if (const auto still = alive.lock(); !error && still && *still)
            Beat();
    });
}

}  // namespace Server
