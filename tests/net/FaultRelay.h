#pragma once

#include <chrono>
#include <memory>

/// A loopback TCP relay to a port on this machine that the test can make worse: it delays what it forwards, with
/// jitter but in order, cuts every link at once (both ends closed), or stalls them (nothing forwarded, every socket
/// kept open). It runs on a thread of its own.
class FaultRelay {
public:
    explicit FaultRelay(unsigned short target);
    ~FaultRelay();
    FaultRelay(const FaultRelay&) = delete;
    FaultRelay& operator=(const FaultRelay&) = delete;

    unsigned short Port() const;
    /// Each piece waits `delay` plus up to `jitter` more, never overtaking the one before it.
    void SetDelay(std::chrono::milliseconds delay, std::chrono::milliseconds jitter = {});
    /// Closes both ends of every link open now.
    void Cut();
    /// Holds everything back while stalled; what was held goes on afterwards.
    void Stall(bool stalled);
    /// Links accepted so far.
    int Accepted() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};
