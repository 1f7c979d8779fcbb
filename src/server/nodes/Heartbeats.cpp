/*
 * Keeps each node's view of which other nodes run, through lapsing keys in Redis. A round renews
 * the node's own key, reads the keys of the others, judges which runs are new or ended, and then
 * sets the timer for the next round. The steps of a round go through one strand, which guards the
 * state of the view; the table of heard nodes has a mutex besides, since it is also read from
 * outside. An ended run is claimed in Redis, so that one node at most is told that the claim is
 * its own.
 */
#include "server/nodes/Heartbeats.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/nodes/Redis.h"

namespace Server {

namespace {

using Steady = std::chrono::steady_clock;

/// How long the claim on an ended node's work is kept, so that a node that sees the end late claims nothing.
constexpr int kClaimLapses = 12;

}  // namespace

// The run is a fresh id for each object, so a node that restarts under its old name shows as
// another run even if its key never lapsed.
NodeHeartbeats::NodeHeartbeats(const boost::asio::any_io_executor& executor, Redis& redis, std::string name,
                               HeartbeatSettings settings)
    : strand(boost::asio::make_strand(executor)),
      timer(strand),
      redis(redis),
      name(std::move(name)),
      run(Secrets::MakeHexId(8)),
      settings(std::move(settings)) {}

NodeHeartbeats::~NodeHeartbeats() {
    *live = false;
}

void NodeHeartbeats::Start() {
    boost::asio::post(strand, [this, alive = std::weak_ptr<bool>(live)] {
        if (const auto still = alive.lock(); still && *still)
            Beat();
    });
}

// The node lists itself without asking Redis. Others drop out once unheard for longer than the
// lapse, which during a Redis outage can come before Judge declares them ended.
std::vector<std::string> NodeHeartbeats::Alive() const {
    const Steady::time_point now = Steady::now();
    std::vector<std::string> alive{name};
    const std::scoped_lock lock(aliveMutex);
    for (const auto& [node, each] : seen)
        if (node != name && now - each.heard <= settings.lapse)
            alive.push_back(node);
    std::sort(alive.begin(), alive.end());
    return alive;
}

void NodeHeartbeats::Beat() {
    const std::string members = settings.prefix + "nodes";
    // The lapse must be longer than the beat and the round trip together, or the key would vanish
    // between two renewals.
    redis.SendAll(
        {{"SET", settings.prefix + "node:" + name, run, "PX", std::to_string(settings.lapse.count())},
         {"SADD", members, name},
         {"SMEMBERS", members}},
        [this, alive = std::weak_ptr<bool>(live)](std::vector<RedisReply> replies) {
            boost::asio::post(strand, [this, alive, replies = std::move(replies)] {
                if (const auto still = alive.lock(); !still || !*still)
                    return;
                if (!std::all_of(replies.begin(), replies.end(), [](const RedisReply& each) { return each.Ok(); })) {
                    // A failed round proves nothing about the other nodes, so it marks the view as
                    // broken instead of judging them.
                    viewWhole = false;
                    return Next();
                }
                // Those that Redis lists, and those that this node has heard and Redis may have forgotten.
                std::set<std::string> nodes;
                for (const RedisReply& member : replies[2].items)
                    nodes.insert(member.text);
                {
                    const std::scoped_lock lock(aliveMutex);
                    for (const auto& [node, each] : seen)
                        nodes.insert(node);
                }
                nodes.erase(name);
                if (nodes.empty()) {
                    // No node is listed or remembered here, so this call just marks the view as
                    // whole again.
                    Judge({}, {});
                    return Next();
                }
                RedisCommand read{"MGET"};
                for (const std::string& node : nodes)
                    read.push_back(settings.prefix + "node:" + node);
                // MGET answers by position, so the names travel along in the order they were asked
                // for.
                redis.Send(
                    read, [this, alive, order = std::vector<std::string>(nodes.begin(), nodes.end())](RedisReply runs) {
                        boost::asio::post(strand, [this, alive, order, runs = std::move(runs)] {
                            if (const auto still = alive.lock(); !still || !*still)
                                return;
                            if (runs.kind != RedisReply::Kind::Array || runs.items.size() != order.size()) {
                                viewWhole = false;
                                return Next();
                            }
                            std::vector<std::string> texts;
                            texts.reserve(runs.items.size());
                            // A lapsed key becomes an empty run, which Judge passes over without
                            // renewing the time the node was heard.
                            for (const RedisReply& each : runs.items)
                                texts.push_back(each.IsNil() ? "" : each.text);
                            Judge(order, texts);
                            Next();
                        });
                    });
            });
        });
}

void NodeHeartbeats::Judge(const std::vector<std::string>& nodes, const std::vector<std::string>& runs) {
    const Steady::time_point now = Steady::now();
    if (!viewWhole) {
        viewWhole = true;
        viewSince = now;
    }
    // The runs that ended: those not heard within the lapse, and those that another run of their node replaced, with
    // the run that replaced them.
    struct EndedRun {
        std::string node;
        std::string run;
        // Empty when the run lapsed with no successor.
        std::string current;
    };
    std::vector<EndedRun> endedRuns;
    std::vector<std::pair<std::string, std::string>> firstSeen;
    {
        const std::scoped_lock lock(aliveMutex);
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            if (runs[index].empty())
                continue;
            const auto [found, added] = seen.try_emplace(nodes[index], Seen{runs[index], now});
            if (added)
                firstSeen.emplace_back(nodes[index], runs[index]);
            else if (found->second.run != runs[index])
                endedRuns.push_back({nodes[index], found->second.run, runs[index]});
            // Comes after the comparison above, which needs the old run.
            found->second = {runs[index], now};
        }
        for (auto each = seen.begin(); each != seen.end();) {
            // After an outage the lapse counts from the view's return. With a lapse of 15 s, a
            // node heard at 100 s and a view whole again at 160 s, the node ends after 175 s, not
            // at once.
            if (now - std::max(each->second.heard, viewSince) > settings.lapse) {
                endedRuns.push_back({each->first, each->second.run, ""});
                each = seen.erase(each);
            } else {
                ++each;
            }
        }
    }
    // Handlers are called after the mutex is released, so they may call Alive.
    for (const auto& [node, current] : firstSeen) {
        for (const SeenHandler& handler : seenFirst)
            handler(node, current);
    }
    for (const auto& [node, endedRun, current] : endedRuns) {
        Engine::Log::Warning("Node " + node + "'s run " + endedRun + " has ended");
        const std::string claim = settings.prefix + "claim:" + node + ":" + endedRun;
        // NX lets the first node's claim stand. The key names the run, so a later run of the same
        // node is claimed separately. If a newer run is live, its next beat adds the node to the
        // set again.
        redis.SendAll(
            {{"SET", claim, name, "NX", "PX", std::to_string(settings.lapse.count() * kClaimLapses)},
             {"SREM", settings.prefix + "nodes", node}},
            [this, alive = std::weak_ptr<bool>(live), node, endedRun, current](std::vector<RedisReply> replies) {
                // A claim already taken answers nil, not a status. The handlers still run then,
                // with claimed false.
                const bool claimed = replies[0].kind == RedisReply::Kind::Status;
                boost::asio::post(strand, [this, alive, node, endedRun, current, claimed] {
                    if (const auto still = alive.lock(); !still || !*still)
                        return;
                    for (const EndHandler& handler : ended)
                        handler(node, endedRun, current, claimed);
                });
            });
    }
}

// Called once a round is done, so rounds don't overlap. A path through Beat that left this out
// would stop the heartbeat.
void NodeHeartbeats::Next() {
    timer.expires_after(settings.beat);
    timer.async_wait([this, alive = std::weak_ptr<bool>(live)](const boost::system::error_code& error) {
        if (const auto still = alive.lock(); !error && still && *still)
            Beat();
    });
}

}  // namespace Server
