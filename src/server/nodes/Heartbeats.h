#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Server {

class Redis;

struct HeartbeatSettings {
    /// How often a node says that it lives.
    std::chrono::milliseconds beat{1000};
    /// A node not heard for this long has ended. Well over a beat, so that a slow beat or a restart of Redis, which
    /// forgets every node at once, is not taken for an end.
    std::chrono::milliseconds lapse{5000};
    /// Before the keys in Redis, so that two sets of nodes can share one Redis.
    std::string prefix = "ulvaro:";
};

/// Each node's heartbeat in Redis, and the ends of the others as this node sees them. Every node writes its name with a
/// short expiry at each beat and reads the others'. A node whose heartbeat lapsed, or that came back as a new run
/// under the same name, has ended; the first node to see it claims its work, and every node is told.
///
/// The beats run on a strand of their own; the handlers are called there. A node that stops lets its heartbeat lapse.
/// Destroyed once its executor's context has stopped.
class NodeHeartbeats {
public:
    /// `claimed` is true on the one node that took over the work of the run of the node that ended. `current` is the
    /// run that the node is back as, or empty where it is not: every other run of that node has ended too, those that
    /// lived and died between two beats of this node's among them.
    using EndHandler =
        std::function<void(const std::string& node, const std::string& run, const std::string& current, bool claimed)>;

    NodeHeartbeats(const boost::asio::any_io_executor& executor, Redis& redis, std::string name,
                   HeartbeatSettings settings = {});
    ~NodeHeartbeats();
    NodeHeartbeats(const NodeHeartbeats&) = delete;
    NodeHeartbeats& operator=(const NodeHeartbeats&) = delete;

    /// Told of a node that this one sees for the first time, and its run: no other run of that node lives, though one
    /// that this node never saw, as while that node's name was off the list, may have held work here.
    using SeenHandler = std::function<void(const std::string& node, const std::string& run)>;

    /// Adds a handler of the ends, before `Start`.
    void WhenNodeEnds(EndHandler handler) { ended.push_back(std::move(handler)); }
    /// Adds a handler of the nodes first seen, before `Start`.
    void WhenNodeSeen(SeenHandler handler) { seenFirst.push_back(std::move(handler)); }
    void Start();

    /// The nodes heard within the lapse, this one among them, as of the last beat.
    std::vector<std::string> Alive() const;
    const std::string& Name() const { return name; }
    /// This run of the node, which the work that it leaves is known by.
    const std::string& Run() const { return run; }

private:
    struct Seen {
        std::string run;
        std::chrono::steady_clock::time_point heard;
    };

    void Beat();
    void Judge(const std::vector<std::string>& nodes, const std::vector<std::string>& runs);
    void Next();

    boost::asio::strand<boost::asio::any_io_executor> strand;
    boost::asio::steady_timer timer;
    Redis& redis;
    const std::string name;
    /// Tells this run of the node from an earlier one under the same name.
    const std::string run;
    const HeartbeatSettings settings;
    std::vector<EndHandler> ended;
    std::vector<SeenHandler> seenFirst;
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    /// Since when this node's view of Redis is whole: a node not heard since before it may only have been missed.
    std::chrono::steady_clock::time_point viewSince{};
    bool viewWhole = false;
    mutable std::mutex aliveMutex;
    std::map<std::string, Seen> seen;
};

}  // namespace Server
