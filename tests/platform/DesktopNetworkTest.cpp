/*
 * Checks how a server's address is split into host and port, and how pings to an open and a closed
 * port end. The splitting half is a plain table. The ping half opens a real listening socket on
 * the loopback interface, reads back its port and builds the network's server address from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/DesktopNetwork.h"

using Platform::DesktopNetwork;

TEST(DesktopNetwork, ReadsTheServersHostAndPort) {
    struct Case {
        const char* address;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"http://127.0.0.1:47300", "127.0.0.1", "47300"},
        {"https://play.example/api", "play.example", "443"},
        {"http://[::1]:8080/", "::1", "8080"},
        {"ws://host", "host", "80"},
        {"host:9", "host", "9"},
    };
    for (const Case& c : cases) {
        const auto split = DesktopNetwork::SplitAddress(c.address, "80");
        ASSERT_TRUE(split) << c.address;
        EXPECT_EQ(split->host, c.host) << c.address;
        EXPECT_EQ(split->port, c.port) << c.address;
    }
    // Port 65536 is one past what 16 bits hold; "[::1]x" has text where a colon and port would
    // have to follow.
    for (const char* bad : {"", "http://", "http://host:0", "http://host:65536", "http://host:x1", "[::1", "[::1]x"}) {
        EXPECT_FALSE(DesktopNetwork::SplitAddress(bad, "80")) << bad;
    }
}

TEST(DesktopNetwork, AServerOnThisMachineIsReachedAndAClosedPortIsNeverAnswered) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 here, so bind takes any free one and getsockname has to tell which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));

    DesktopNetwork network("http://127.0.0.1:" + port);
    EXPECT_EQ(network.CurrentReachability(), Engine::Network::ThroughLocalArea);
    const auto answered = network.StartPing("");
    const auto refused = network.StartPing("127.0.0.1:1");
    // Waits 2 s at most: 200 polls of 10 ms. The kernel completes the connection from the backlog,
    // so no accept is needed.
    for (int poll = 0; poll < 200 && !answered->IsDone(); ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(answered->IsDone());
    EXPECT_GE(answered->Time(), 0);
    for (int poll = 0; poll < 20; ++poll)
        EXPECT_FALSE(refused->IsDone());
    ::close(listener);
}
