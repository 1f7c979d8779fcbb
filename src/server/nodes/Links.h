#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/http/HttpServer.h"
#include "server/nodes/Heartbeats.h"

namespace Server {

class Redis;

/// The connections that each client address holds across the nodes, in Redis. Each node keeps its own count of an
/// address under its run, in one hash for the address, and says at each beat that the run lives; an address's count
/// is the sum of the runs that still do, so that the links of a node that died lapse with its beat. The beat also
/// writes this node's counts again, so that a Redis that restarted learns them back.
///
/// While Redis cannot be reached, a connection is let in uncounted: each node's own limit still holds.
class SharedLinks : public SharedLinkCount {
public:
    /// `run` tells this run of the node from the others; the prefix, beat and lapse are those of the heartbeats.
    SharedLinks(const boost::asio::any_io_executor& executor, Redis& redis, std::string run,
                HeartbeatSettings settings);
    ~SharedLinks() override;
    SharedLinks(const SharedLinks&) = delete;
    SharedLinks& operator=(const SharedLinks&) = delete;

    void Start();

    void Admit(const std::string& address, int limit, std::function<void(Admission)> done) override;
    void Release(const std::string& address) override;

private:
    void Beat();

    Redis& redis;
    const std::string run;
    const HeartbeatSettings settings;
    boost::asio::strand<boost::asio::any_io_executor> strand;
    boost::asio::steady_timer timer;
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    std::mutex mutex;
    /// This node's counted connections by address.
    std::map<std::string, int> held;
};

}  // namespace Server
