// ulvaro-byte-log LISTEN_ADDRESS TARGET_PORT PORT_FILE LOG_FILE
// A TCP relay for tests: it listens on LISTEN_ADDRESS (such as 127.0.0.2) on a free port, which it writes to PORT_FILE,
// forwards every link to TARGET_PORT on 127.0.0.1, and appends every byte that passes, either way, to LOG_FILE. It runs
// until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Guards `logFile`, which both directions of every link write to from their own threads.
std::mutex logMutex;
std::ofstream logFile;

// Copies one direction until the sender ends its stream or a read or write fails.
void Pipe(int from, int to) {
    std::array<char, 16384> buffer{};
    while (true) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        {
            const std::scoped_lock lock(logMutex);
            // Logged and flushed before it is forwarded, so a byte that has reached its receiver
            // has already been handed to the log file.
            logFile.write(buffer.data(), got);
            logFile.flush();
        }
        if (write(to, buffer.data(), static_cast<std::size_t>(got)) != got)
            break;
    }
    // Passes the end of the stream on, while the opposite direction can still carry data.
    shutdown(to, SHUT_WR);
    shutdown(from, SHUT_RD);
}

void Serve(int client, unsigned short target) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(target);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        close(server);
        return;
    }
    // One direction gets a thread of its own and the other runs on this one. Both must be over
    // before the sockets are closed, or a pipe could use a descriptor number that has since been
    // given to another link.
    std::thread up(Pipe, client, server);
    Pipe(server, client);
    up.join();
    close(client);
    close(server);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: ulvaro-byte-log LISTEN_ADDRESS TARGET_PORT PORT_FILE LOG_FILE\n";
        return 2;
    }
    logFile.open(argv[4], std::ios::binary | std::ios::app);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port in `address` is still zero, which lets the system choose a free one; getsockname
    // reads it back below.
    if (inet_pton(AF_INET, argv[1], &address.sin_addr) != 1 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
        std::cerr << "ulvaro-byte-log: cannot listen on " << argv[1] << "\n";
        return 1;
    }
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    {
        // Written only once the socket listens, so whoever reads the port can connect at once. The
        // block closes the file before the endless loop starts.
        std::ofstream portFile(argv[3]);
        portFile << ntohs(address.sin_port) << "\n";
    }
    const auto target = static_cast<unsigned short>(std::stoi(argv[2]));
    while (true) {
        const int client = accept(listener, nullptr, nullptr);
        if (client >= 0)
            std::thread(Serve, client, target).detach();
    }
}
