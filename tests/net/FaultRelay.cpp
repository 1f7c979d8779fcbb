/*
 * Relays loopback TCP connections to a target port while a test delays, stalls or cuts them. All
 * socket work runs on one thread, and the test's calls reach it through posted handlers, atomics
 * or a mutex. An accepted link gets two pipes, one for each direction: Read stamps arriving bytes
 * with a due time and queues them, and Forward writes them out one at a time when they are due.
 */
#include "FaultRelay.h"

#include <boost/asio.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <random>
#include <thread>

using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

class FaultRelay::Impl {
public:
    // Port 0 lets the system choose the relay's own port. The first accept is queued before the
    // thread starts, so run() has work from the beginning, and the guard keeps it from returning
    // when there is none.
    explicit Impl(unsigned short target)
        : target(boost::asio::ip::make_address("127.0.0.1"), target),
          acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          guard(boost::asio::make_work_guard(io)) {
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        try {
            // Closing happens on the relay's thread, where the sockets are used. Once the guard is
            // gone, run() returns after the cancelled handlers have finished, so the join leaves
            // none running on freed members.
            boost::asio::post(io, [this] {
                CutAll();
                boost::system::error_code ignored;
                acceptor.close(ignored);
            });
            guard.reset();
            thread.join();
        } catch (...) {
            // Nothing more can be done for a relay on its way out than to stop its thread where it stands.
            io.stop();
            if (thread.joinable())
                thread.detach();
        }
    }

    unsigned short Port() const { return acceptor.local_endpoint().port(); }

    // Applies to pieces read from now on; those already queued keep their due time.
    void SetDelay(std::chrono::milliseconds base, std::chrono::milliseconds spread) {
        const std::scoped_lock lock(mutex);
        delay = base;
        jitter = spread;
    }

    // Waits until the relay's thread has closed the links, so they are closed on return. Called
    // from that thread itself, it would wait forever.
    void Cut() {
        std::promise<void> done;
        boost::asio::post(io, [&] {
            CutAll();
            done.set_value();
        });
        done.get_future().wait();
    }

    void Stall(bool value) { stalled = value; }
    int Accepted() const { return accepted; }

private:
    /// One direction of one link.
    struct Pipe {
        tcp::socket* from = nullptr;
        tcp::socket* to = nullptr;
        std::array<char, 16384> buffer{};
        std::deque<std::pair<Clock::time_point, std::string>> waiting;
        // The due time of the newest piece, which later ones may not undercut.
        Clock::time_point last{};
        // True while a chain of Forward calls is active, so that a pipe has one write under way at
        // most.
        bool writing = false;
        // Empty until the target has been reached, which is why Close checks it.
        std::unique_ptr<boost::asio::steady_timer> timer;
    };
    struct Link {
        explicit Link(boost::asio::io_context& io) : client(io), server(io) {}
        tcp::socket client;
        tcp::socket server;
        Pipe up;
        Pipe down;
        bool closed = false;
    };

    void Accept() {
        acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (error)
                return;
            // Counted before the target is tried, so a link whose target refuses is included.
            ++accepted;
            links.emplace_back(io);
            // A list keeps its elements in place as it grows, so the handlers can hold this
            // reference while more links are added.
            Link& link = links.back();
            link.client = std::move(socket);
            link.server.async_connect(target, [this, &link](boost::system::error_code failed) {
                if (failed)
                    return Close(link);
                link.up = Pipe{.from = &link.client, .to = &link.server};
                link.down = Pipe{.from = &link.server, .to = &link.client};
                for (Pipe* pipe : {&link.up, &link.down}) {
                    pipe->timer = std::make_unique<boost::asio::steady_timer>(io);
                    Read(link, *pipe);
                }
            });
            Accept();
        });
    }

    void Read(Link& link, Pipe& pipe) {
        pipe.from->async_read_some(boost::asio::buffer(pipe.buffer),
                                   [this, &link, &pipe](boost::system::error_code error, std::size_t size) {
                                       // The end of the stream counts as an error here, so either
                                       // side closing ends the link both ways, along with any
                                       // pieces still queued.
                                       if (error)
                                           return Close(link);
                                       Clock::time_point at;
                                       {
                                           const std::scoped_lock lock(mutex);
                                           std::uniform_int_distribution<long> spread(0, jitter.count());
                                           at = Clock::now() + delay + std::chrono::milliseconds(spread(random));
                                       }
                                       // With a delay of 50 and a jitter of 20, a piece read at 0
                                       // that draws 20 is due at 70. One read at 5 that draws 0
                                       // would be due at 55, and is held to 70 to keep the order.
                                       at = std::max(at, pipe.last);
                                       pipe.last = at;
                                       pipe.waiting.emplace_back(at, std::string(pipe.buffer.data(), size));
                                       // An active chain finds the new piece by itself; a second
                                       // one would mix two writes on the same socket.
                                       if (!pipe.writing)
                                           Forward(link, pipe);
                                       // Reading goes on during a delay or a stall, so the sender
                                       // is not held up and the queue grows instead.
                                       Read(link, pipe);
                                   });
    }

    void Forward(Link& link, Pipe& pipe) {
        if (link.closed || pipe.waiting.empty()) {
            pipe.writing = false;
            return;
        }
        pipe.writing = true;
        // While stalled, the pipe looks again every 10 milliseconds.
        const auto at = stalled ? Clock::now() + std::chrono::milliseconds(10) : pipe.waiting.front().first;
        pipe.timer->expires_at(at);
        pipe.timer->async_wait([this, &link, &pipe](boost::system::error_code error) {
            if (error || link.closed)
                return;
            // A stall may have begun during the wait, so it is checked again before anything is
            // sent.
            if (stalled)
                return Forward(link, pipe);
            boost::asio::async_write(*pipe.to, boost::asio::buffer(pipe.waiting.front().second),
                                     [this, &link, &pipe](boost::system::error_code failed, std::size_t) {
                                         if (failed)
                                             return Close(link);
                                         // Removed only now, because the write uses the string's
                                         // own memory until it completes. Pieces added at the back
                                         // meanwhile leave it in place.
                                         pipe.waiting.pop_front();
                                         Forward(link, pipe);
                                     });
        });
    }

    // Several handlers can fail for the same link, so later calls do nothing. Closing cancels
    // pending reads, writes and waits, whose handlers then end with an error. It runs on the
    // relay's thread alone, so the links need no lock.
    void Close(Link& link) {
        if (link.closed)
            return;
        link.closed = true;
        boost::system::error_code ignored;
        link.client.close(ignored);
        link.server.close(ignored);
        if (link.up.timer)
            link.up.timer->cancel();
        if (link.down.timer)
            link.down.timer->cancel();
    }

    void CutAll() {
        for (Link& link : links)
            Close(link);
    }

    // Declared first and so destroyed last, after the acceptor and sockets that depend on it.
    boost::asio::io_context io;
    tcp::endpoint target;
    tcp::acceptor acceptor;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    /// Kept for the relay's life, so that a handler still queued for a closed link finds it.
    std::list<Link> links;
    std::mutex mutex;
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds jitter{0};
    // A fixed seed, so the sequence of jitter draws is the same in each run.
    std::mt19937 random{7};
    std::atomic<bool> stalled = false;
    std::atomic<int> accepted = 0;
    std::thread thread;
};

FaultRelay::FaultRelay(unsigned short target) : impl(std::make_unique<Impl>(target)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
FaultRelay::~FaultRelay() = default;
unsigned short FaultRelay::Port() const {
    return impl->Port();
}
void FaultRelay::SetDelay(std::chrono::milliseconds delay, std::chrono::milliseconds jitter) {
    impl->SetDelay(delay, jitter);
}
void FaultRelay::Cut() {
    impl->Cut();
}
void FaultRelay::Stall(bool stalled) {
    impl->Stall(stalled);
}
int FaultRelay::Accepted() const {
    return impl->Accepted();
}
