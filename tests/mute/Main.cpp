// A server that takes every connection and reads whatever comes, and never answers: what a game sees of a host that
// hangs. ulvaro-mute-server PORT_FILE writes the loopback port that it listens on to PORT_FILE.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ulvaro-mute-server PORT_FILE\n";
        return 2;
    }
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("ulvaro-mute-server");
        return 1;
    }
    {
        // Written whole before it is seen, so that a reader never takes half a number.
        const std::string temporary = std::string(argv[1]) + ".new";
        std::ofstream(temporary) << ntohs(address.sin_port) << "\n";
        std::rename(temporary.c_str(), argv[1]);
    }
    std::vector<pollfd> watched{{.fd = listener, .events = POLLIN, .revents = 0}};
    std::array<char, 4096> discarded{};
    while (poll(watched.data(), watched.size(), -1) >= 0) {
        for (std::size_t at = watched.size(); at-- > 0;) {
            if (watched[at].revents == 0)
                continue;
            if (watched[at].fd == listener) {
                if (const int connection = accept(listener, nullptr, nullptr); connection >= 0)
                    watched.push_back({.fd = connection, .events = POLLIN, .revents = 0});
            } else if (read(watched[at].fd, discarded.data(), discarded.size()) <= 0) {
                // The peer gave up: its side is closed, and so is this one.
                close(watched[at].fd);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }
    std::perror("ulvaro-mute-server");
    return 1;
}
