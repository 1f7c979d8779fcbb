/*
 * Tells whether a network is up and times non-blocking TCP connections as pings. StartPing splits
 * the address, Resolve turns it into a socket address and ConnectPing starts the connection, which
 * the caller then polls with IsDone. A host name is looked up on a separate thread; until that has
 * succeeded, a ping for it is an UnansweredPing, so the caller has to start another one later. The
 * lock guards the state of the lookup, which that thread and Resolve share.
 */
#include "platform/DesktopNetwork.h"

#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

/// A non-blocking connection that is answered once it is made. A refused one never is.
class ConnectPing : public Engine::Ping {
public:
    ConnectPing(const sockaddr_storage& address, socklen_t length) : started(Clock::now()) {
        socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return;
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            Answer();
        } else if (errno != EINPROGRESS) {
            // EINPROGRESS means the connection is under way. After another error the socket is -1,
            // and IsDone returns false from then on.
            Close();
        }
    }
    ~ConnectPing() override { Close(); }
    ConnectPing(const ConnectPing&) = delete;
    ConnectPing& operator=(const ConnectPing&) = delete;

    // A failed connection closes the socket without setting the answer, so a caller that waits for
    // true needs a time limit of its own.
    bool IsDone() override {
        if (answered || socket < 0)
            return answered;
        pollfd entry{.fd = socket, .events = POLLOUT, .revents = 0};
        // A timeout of zero makes this a glance that does not block. The socket becomes writable
        // on failure as well as on success, so SO_ERROR has to tell the two apart.
        if (::poll(&entry, 1, 0) <= 0)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            Answer();
        } else {
            Close();
        }
        return answered;
    }

    int Time() const override { return time; }

private:
    void Answer() {
        answered = true;
        // Measured when the connection is noticed, so it includes the wait for that call: one made
        // after 20 ms but first polled at 33 ms counts as 33.
        time = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
        Close();
    }
    void Close() {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }

    Clock::time_point started;
    int socket = -1;
    bool answered = false;
    int time = 0;
};

/// Stands for a ping that could not be sent.
class UnansweredPing : public Engine::Ping {
public:
    bool IsDone() override { return false; }
    int Time() const override { return 0; }
};

}  // namespace

DesktopNetwork::DesktopNetwork(const std::string& serverUrl) : server(SplitAddress(serverUrl, "80")) {
    if (!server)
        Engine::Log::Warning("[Network] The server's address cannot be read, so it is never reached");
}

// Destroying the resolver joins its thread, so a lookup under way holds this up until it ends.
DesktopNetwork::~DesktopNetwork() = default;

std::optional<DesktopNetwork::HostAndPort> DesktopNetwork::SplitAddress(const std::string& address,
                                                                        const std::string& defaultPort) {
    std::string rest = address;
    std::string port = defaultPort;
    if (const auto scheme = rest.find("://"); scheme != std::string::npos) {
        const std::string name = rest.substr(0, scheme);
        // A scheme in the address overrides the default port, and one that is neither of these two
        // counts as port 80.
        port = name == "https" || name == "wss" ? "443" : "80";
        rest = rest.substr(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    std::string host = rest;
    // An IPv6 host needs its brackets, since its own colons would be taken for the port's:
    // "[::1]:90" gives "::1" and "90".
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':')
                return std::nullopt;
            port = rest.substr(close + 2);
        }
    } else if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    const bool portIsNumber =
        !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    // At most five digits get as far as stoi, so it cannot overflow; 70000 has five and is refused
    // by the range.
    if (host.empty() || !portIsNumber || std::stoi(port) == 0 || std::stoi(port) > 65535)
        return std::nullopt;
    return HostAndPort{host, port};
}

bool DesktopNetwork::IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1")
        return true;
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

int DesktopNetwork::CurrentReachability() {
    if (server && IsLoopback(server->host))
        return ThroughLocalArea;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return NotReachable;
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface may have no address, so the pointer is tested before the family is read
        // through it.
        up = entry->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
             (flags & IFF_LOOPBACK) == 0 &&
             (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    ::freeifaddrs(interfaces);
    return up ? ThroughLocalArea : NotReachable;
}

std::optional<DesktopNetwork::Resolved> DesktopNetwork::Resolve(const HostAndPort& target) {
    const std::string name = target.host + " " + target.port;
    // Numbers need no lookup.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string host = target.host == "localhost" ? "127.0.0.1" : target.host;
    if (::getaddrinfo(host.c_str(), target.port.c_str(), &hints, &found) == 0) {
        Resolved result;
        // The first result is used. A sockaddr_storage has room for an IPv4 and an IPv6 address
        // alike.
        std::memcpy(&result.address, found->ai_addr, found->ai_addrlen);
        result.length = found->ai_addrlen;
        ::freeaddrinfo(found);
        return result;
    }
    const std::scoped_lock guard(lock);
    // A failed lookup leaves the result empty, so the next ping for that name tries again. Only
    // the latest name is kept.
    if (resolvedName == name && resolved)
        return resolved;
    if (!resolving) {
        resolving = true;
        // The strings are copied, as the caller's may be gone before the thread ends. The
        // assignment joins the previous thread, which cleared the flag as its last step under the
        // lock, so holding the lock here cannot deadlock.
        resolver = std::jthread([this, host, target, name] {
            addrinfo lookupHints{};
            lookupHints.ai_socktype = SOCK_STREAM;
            lookupHints.ai_flags = AI_NUMERICSERV;
            addrinfo* lookedUp = nullptr;
            std::optional<Resolved> answer;
            // Runs without the lock, so that Resolve can return at once while a slow lookup goes
            // on.
            if (::getaddrinfo(host.c_str(), target.port.c_str(), &lookupHints, &lookedUp) == 0) {
                Resolved entry;
                std::memcpy(&entry.address, lookedUp->ai_addr, lookedUp->ai_addrlen);
                entry.length = lookedUp->ai_addrlen;
                answer = entry;
                ::freeaddrinfo(lookedUp);
            }
            const std::scoped_lock done(lock);
            resolvedName = name;
            resolved = answer;
            resolving = false;
        });
    }
    return std::nullopt;
}

std::unique_ptr<Engine::Ping> DesktopNetwork::StartPing(const std::string& address) {
    std::optional<HostAndPort> target = server;
    if (!address.empty())
        target = SplitAddress(address, server ? server->port : "80");
    if (!target)
        return std::make_unique<UnansweredPing>();
    const std::optional<Resolved> where = Resolve(*target);
    if (!where)
        return std::make_unique<UnansweredPing>();
    return std::make_unique<ConnectPing>(where->address, where->length);
}

}  // namespace Platform
